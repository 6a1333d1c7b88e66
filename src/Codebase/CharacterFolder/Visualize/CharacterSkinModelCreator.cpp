/*
 * Swaps the visible look of a character when its power moves into another step. A change raised by
 * ChangedPower first rescales the look on show, then goes to CreateModel, which lets the index
 * finder decide whether the step differs, hides the old look and reuses or takes the new one.
 * FindComponents then points the character's animator, events and speeds at that look. The power
 * settings must be set and OnCreate must have found the root before a look is shown, since both
 * are dereferenced unchecked there.
 */
#include "Codebase/CharacterFolder/Visualize/CharacterSkinModelCreator.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterFolder/Visualize/CharacterVisualizer.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Data/ModelsContainer.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::Visualize {

CharacterSkinModelCreator::CharacterSkinModelCreator() = default;

CharacterSkinModelCreator::~CharacterSkinModelCreator() { DropSubscriptions(); }

void CharacterSkinModelCreator::OnCreate() {
    _root = platform::Ref<CharacterRoot>(Owner().FindComponentInAncestors<CharacterRoot>());
}

void CharacterSkinModelCreator::OnDestroy() { DropSubscriptions(); }

// Runs from both OnDestroy and the destructor, so it has to stand being called twice: the flag
// skips the animator part the second time, and the root and animator are checked because they may
// be gone by then.
void CharacterSkinModelCreator::DropSubscriptions() {
    if (_stateSubscribed && _root && _root->Animator())
        _root->Animator()->StateEntered().Unsubscribe(this, &CharacterSkinModelCreator::SetAnimatorState);
    _stateSubscribed = false;
    if (_characterParameters)
        _characterParameters->ChangedPower().Unsubscribe(this, &CharacterSkinModelCreator::OnChangedPower);
}

void CharacterSkinModelCreator::SetCharacterPowerSettings(platform::Ref<Data::LevelPowerSettings> settings) {
    _powerSettings = std::move(settings);
    // The settings are read right here, so a null reference is not accepted.
    _indexFinder.SetStepChangeLevel(_powerSettings->StepChangeLevel);
}

void CharacterSkinModelCreator::SetModelsContainer(platform::Ref<Data::ModelsContainer> modelsContainer) {
    _modelsContainer = std::move(modelsContainer);
    // The count caps the index: with 3 models the highest index is 2. Until it is set the finder
    // yields -1, which equals the initial _currentIndex, so CreateModel does nothing.
    _indexFinder.SetModelsCount(static_cast<int32_t>(_modelsContainer->Models().size()));
    // The list only grows, so looks already made keep their slots when a smaller container is set.
    if (_models.size() < _modelsContainer->Models().size()) _models.resize(_modelsContainer->Models().size());
    // A look per step may come under this node as the character grows.
    Node().ReserveChildren(Node().ChildCount() + _modelsContainer->Models().size());
}

size_t CharacterSkinModelCreator::MadeModelCount() const {
    size_t n = 0;
    for (const auto& m : _models) n += m ? 1 : 0;
    return n;
}

void CharacterSkinModelCreator::SetCharacterParameters(
    std::shared_ptr<Parameters::CharacterParameters> characterParameters) {
    // Leaving the old record first keeps one subscription even if the same record is set again;
    // passing null just detaches. No look is made here, only on the next power change or a direct
    // CreateModel.
    if (_characterParameters)
        _characterParameters->ChangedPower().Unsubscribe(this, &CharacterSkinModelCreator::OnChangedPower);
    _characterParameters = std::move(characterParameters);
    if (_characterParameters)
        _characterParameters->ChangedPower().Subscribe(this, &CharacterSkinModelCreator::OnChangedPower);
}

void CharacterSkinModelCreator::OnChangedPower(int32_t value) {
    // Reaches the look on show before a possible swap; a look that replaces it gets its scale in
    // FindComponents.
    if (_characterVisualizer) _characterVisualizer->OnChangedPower(value, *_powerSettings);
    CreateModel(value);
}

void CharacterSkinModelCreator::CreateModel(int32_t power) {
    int32_t index = 0;
    // With a step of 5, powers 1 to 5 give index 0 and power 6 gives 1, so going from 5 to 6 swaps
    // the look while 6 to 7 returns here.
    if (!_indexFinder.TryGetNewIndex(index, power, _currentIndex)) return;
    // A set without models (or a model slot left empty) has nothing to show.
    if (!_modelsContainer || index < 0 || index >= static_cast<int32_t>(_modelsContainer->Models().size())) return;
    const platform::Ref<platform::SceneObject>& source = _modelsContainer->Models()[index].Model;
    // Leaving before HideCurrent keeps the old look visible, and the unchanged _currentIndex lets
    // the next power change try again.
    if (!source) return;

    HideCurrent();
    const size_t slot = static_cast<size_t>(index);
    if (_models.size() <= slot) _models.resize(slot + 1);
    if (_models[slot]) {
        _currentModel = _models[slot];
        _currentModel->SetActive(true);
    } else {
        // Taken from the pool: a dying character's looks go back to it.
        platform::SceneObject& model = GetRuntime().Pool().Take(*source, &Owner());
        _currentModel = platform::Ref<platform::SceneObject>(&model);
        // Replaces an entry whose model was destroyed.
        _models[slot] = _currentModel;
    }
    _currentIndex = index;
    FindComponents();
}

void CharacterSkinModelCreator::HideCurrent() {
    if (!_currentModel) return;
    // Must come before the new look is wired up: _state then still holds the state the character
    // was in when the swap began, which FindComponents needs.
    if (_stateSubscribed && _root && _root->Animator())
        _root->Animator()->StateEntered().Unsubscribe(this, &CharacterSkinModelCreator::SetAnimatorState);
    _stateSubscribed = false;
    _currentModel->SetActive(false);
}

void CharacterSkinModelCreator::FindComponents() {
    platform::SceneObject& model = *_currentModel;
    // The visualizer, animator and event provider belong to the look, so all three references are
    // replaced on each swap, also when an old look is reactivated.
    _characterVisualizer = platform::Ref<VisualizerType>(model.FindComponent<VisualizerType>());
    CharacterAnimator& animator = *_root->Animator();
    animator.SetAnimator(platform::Ref<platform::Animator>(model.FindComponent<platform::Animator>()));
    animator.SetEventProvider(platform::Ref<Logic::AnimationFolder::AnimatorEventProvider>(
        model.FindComponent<Logic::AnimationFolder::AnimatorEventProvider>()));
    // The power may have changed while this look was hidden, so its scale is brought up to date
    // from the record.
    if (_characterParameters && _characterVisualizer)
        _characterVisualizer->OnChangedPower(_characterParameters->Power(), *_powerSettings);
    _root->Mover()->SetMovingSpeed(_powerSettings->CharacterSpeed);
    animator.SetAnimationSped(_powerSettings->AnimationSpeed);
    // A running character goes on running in its new look; other states are not replayed.
    if (_state == AnimatorState::Run) animator.PlayRun();
    // Subscribed last, so that the wiring above is done before _state starts to follow the
    // animator again.
    animator.StateEntered().Subscribe(this, &CharacterSkinModelCreator::SetAnimatorState);
    _stateSubscribed = true;
}

}  // namespace Codebase::CharacterFolder::Visualize

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::Visualize::CharacterSkinModelCreator,
                            "Codebase.CharacterFolder.Visualize.CharacterSkinModelCreator")
