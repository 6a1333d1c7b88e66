/*
 * Builds one character at a time by copying a template, then hands it over to the battle. A
 * creation call copies the template, gives its skin creator the shared settings and parks it at
 * the spawn point. Parameters and a target are then set on that same instance, and Release turns
 * its agent on, starts the battle, sends it to the target and adds it to the pool. The waiting
 * flag and the character reference form the state: the flag stays set from creation to Release,
 * even if the character is destroyed in between.
 */
#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterFolder/Visualize/CharacterSkinModelCreator.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Data/ModelsContainer.h"
#include "Codebase/Logic/Input/CharacterDragging.h"
#include "Codebase/UIFolder/PowerUI.h"
#include "platform/core/Runtime.h"

namespace Codebase::CharacterFolder::CharacterBuilder {

CharacterBuilder::CharacterBuilder(platform::Ref<Data::ModelsContainer> modelsContainer,
                                   platform::Ref<Data::LevelPowerSettings> levelPowerSettings,
                                   platform::Ref<Logic::Input::CharacterDragging> characterDragging)
    : _levelPowerSettings(std::move(levelPowerSettings)),
      _characterDragging(std::move(characterDragging)),
      _modelsContainer(std::move(modelsContainer)) {
    // Tests the member, not the parameter, which the initializer list has already moved from.
    if (_modelsContainer) _template = _modelsContainer->MainModel();
}

bool CharacterBuilder::TryCreateCharacterModel(
    CharacterHubFolder::SelectedTargetPositionService* selectedTargetPositionService, const glm::quat& identity,
    platform::SceneObject* parent) {
    // The flag is needed besides the reference: a character destroyed while waiting leaves
    // _character empty, and a new creation must still be refused until Release clears the flag.
    if (_character || _isWaite) return false;
    _selectedTargetPositionService = platform::Ref<CharacterHubFolder::SelectedTargetPositionService>(
        selectedTargetPositionService);
    _isWaite = true;
    CreateCharacter(_selectedTargetPositionService->GetSpawnPosition(), identity, parent);
    return true;
}

bool CharacterBuilder::TryCreateCharacterModel(const glm::vec3& position, const glm::quat& rotation,
                                               platform::SceneObject* parent) {
    if (_character || _isWaite) return false;
    _isWaite = true;
    CreateCharacter(position, rotation, parent);
    return true;
}

void CharacterBuilder::CreateCharacter(const glm::vec3& position, const glm::quat& rotation,
                                       platform::SceneObject* parent) {
    const CharacterFolder::Character& source = *_template;
    CharacterFolder::Character& made = source.GetRuntime().Copy(source, position, rotation, parent);
    _character = platform::Ref<CharacterFolder::Character>(&made);
    CharacterRoot& root = *made.Root();
    Visualize::CharacterSkinModelCreator& skins = *root.CharacterSkinModelCreator();
    skins.SetCharacterPowerSettings(_levelPowerSettings);
    skins.SetModelsContainer(_modelsContainer);
    // The lowest step's model, before the character has parameters.
    skins.CreateModel(0);
    // Warps the agent to the position and leaves it disabled, so the new character stands still
    // until Release enables it.
    root.Mover()->SetSpawnPosition(position);
    if (_characterDragging) _characterDragging->SetCharacter(made.Root(), position);
}

// Both act on the character under construction; with none (the creation
// was refused by a destroyed one, or it was destroyed while waiting) they
// do nothing.
void CharacterBuilder::SetCharacterParameters(std::shared_ptr<Parameters::CharacterParameters> getNewCharacterParameters) {
    if (!_character) return;
    CharacterFolder::Character& character = *_character;
    character.SetParameters(getNewCharacterParameters);
    CharacterRoot& root = *character.Root();
    root.CharacterSkinModelCreator()->SetCharacterParameters(getNewCharacterParameters);
    root.PowerUI()->Construct(std::move(getNewCharacterParameters));
}

void CharacterBuilder::SetTarget(const glm::vec3& target) {
    if (!_character) return;
    CharacterFolder::Character& character = *_character;
    CharacterMover::CharacterNavMeshMover& mover = *character.Root()->Mover();
    // Only stores the target; the walk starts in Release. Turning the node now makes the waiting
    // character already face its goal.
    mover.SetTarget(target);
    character.Owner().Node().LookAt(target);
    mover.ChangeEnabled(false);
}

void CharacterBuilder::Release() {
    if (CharacterFolder::Character* character = _character.Get()) {
        // A character released before SetCharacterParameters ran has no record, hence the test.
        if (const auto& parameters = character->Parameters()) parameters->UnsubscribeToIncrease();
        CharacterMover::CharacterNavMeshMover& mover = *character->Root()->Mover();
        mover.ChangeEnabled(true);
        if (_characterDragging) _characterDragging->Reset();
        character->StartBattle();
        // Walks to the point stored by the latest SetTarget, so that call has to come before the
        // release.
        mover.MoveTo(mover.Target());
        // The pool gets the reference before it is cleared below; in the opposite order it would
        // receive an empty one.
        if (_pool) _pool->Add(_character);
        _character = nullptr;
        _selectedTargetPositionService = nullptr;
    }
    // Outside the block, so that a release also frees the builder when the character was destroyed
    // while waiting.
    _isWaite = false;
}

bool CharacterBuilder::CharacterIsInstantiate() const { return static_cast<bool>(_character); }

void CharacterBuilder::SetPool(std::shared_ptr<CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool) {
    _pool = std::move(pool);
}

}  // namespace Codebase::CharacterFolder::CharacterBuilder
