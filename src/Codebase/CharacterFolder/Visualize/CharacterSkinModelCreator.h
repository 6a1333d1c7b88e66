#pragma once
// Shows the model of the character's current power step as a child of its
// node. A model is made at most once per step; models of steps visited
// before stay hidden and are reactivated when their step comes back.

#include <cstdint>
#include <memory>

#include "Codebase/CharacterFolder/Visualize/IndexFinder.h"
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/KeptAllocator.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Codebase::Data {
class ModelsContainer;
class LevelPowerSettings;
}  // namespace Codebase::Data
namespace Codebase::CharacterFolder {
class CharacterRoot;
}
namespace Codebase::CharacterFolder::Parameters {
class CharacterParameters;
}

namespace Codebase::CharacterFolder::Visualize {

class CharacterVisualizer;

class CharacterSkinModelCreator : public platform::Behaviour {
public:
    using AnimatorState = Logic::AnimationFolder::AnimatorState;
    using VisualizerType = Visualize::CharacterVisualizer;

    CharacterSkinModelCreator();
    ~CharacterSkinModelCreator() override;

    void SetCharacterPowerSettings(platform::Ref<Data::LevelPowerSettings> settings);
    void SetModelsContainer(platform::Ref<Data::ModelsContainer> modelsContainer);
    void SetCharacterParameters(std::shared_ptr<Parameters::CharacterParameters> characterParameters);
    void CreateModel(int32_t power);

    const platform::Ref<VisualizerType>& CharacterVisualizer() const { return _characterVisualizer; }
    const platform::Ref<platform::SceneObject>& CurrentModel() const { return _currentModel; }
    int32_t CurrentIndex() const { return _currentIndex; }
    // Models made so far (and still alive), at most one per step.
    size_t MadeModelCount() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnChangedPower(int32_t value);
    void SetAnimatorState(AnimatorState state) { _state = state; }
    void HideCurrent();
    void FindComponents();
    void DropSubscriptions();

    platform::Ref<Data::ModelsContainer> _modelsContainer;
    platform::Ref<Data::LevelPowerSettings> _powerSettings;
    platform::Ref<platform::SceneObject> _currentModel;
    int32_t _currentIndex = -1;
    // By model index; sized with the models container, so that a swap to a
    // step not seen before allocates nothing in the frame (kept blocks: one
    // such list comes with every character).
    platform::KeptVector<platform::Ref<platform::SceneObject>> _models;
    platform::Ref<CharacterRoot> _root;
    AnimatorState _state = AnimatorState::Unknown;
    std::shared_ptr<Parameters::CharacterParameters> _characterParameters;
    IndexFinder _indexFinder;
    platform::Ref<VisualizerType> _characterVisualizer;
    // Whether SetAnimatorState is subscribed to the character animator.
    bool _stateSubscribed = false;
};

}  // namespace Codebase::CharacterFolder::Visualize
