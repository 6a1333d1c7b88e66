#pragma once
// Drives one hub's builder from its press controller: a press start creates
// a character with a new power record, aimed at the target; a press end lets
// it go.

#include <memory>

#include "Codebase/Logic/AddForce/ClickController/IClickControllerView.h"
#include "platform/core/Ref.h"

namespace Codebase::CharacterFolder::CharacterBuilder {
class ICharacterBuilder;
}
namespace Codebase::CharacterHubFolder::CharacterPoolFolder {
class CharacterPool;
}
namespace Codebase::Logic::AddForce::PowerEnhancer {
class IPowerEnhancer;
}
namespace Codebase::Services {
class CharacterParametersService;
}

namespace Codebase::CharacterHubFolder {

class SelectedTargetPositionService;

class CharacterHubLogic : public Logic::AddForce::ClickController::IClickControllerView,
                          public std::enable_shared_from_this<CharacterHubLogic> {
public:
    // Stores everything but the enhancer and hands the pool to the builder.
    CharacterHubLogic(std::shared_ptr<CharacterFolder::CharacterBuilder::ICharacterBuilder> characterBuilder,
                      const std::shared_ptr<Logic::AddForce::PowerEnhancer::IPowerEnhancer>& powerEnhancer,
                      std::shared_ptr<Services::CharacterParametersService> parametersService,
                      SelectedTargetPositionService* targetPositionService,
                      std::shared_ptr<CharacterPoolFolder::CharacterPool> pool);

    // Subscribes through this object's shared owner; construct with make_shared.
    void SubscribeToClick(Logic::AddForce::ClickController::IClickController* clickController) override;
    // Removes both press subscriptions, if any.
    void Dispose();

    void OnStartClick();
    void OnEndClick();

private:
    std::shared_ptr<CharacterFolder::CharacterBuilder::ICharacterBuilder> _characterBuilder;
    Logic::AddForce::ClickController::IClickController* _clickController = nullptr;
    // Set when the controller is an engine object, so a destroyed one is never touched.
    std::shared_ptr<platform::LifeToken> _clickControllerLife;
    platform::Ref<SelectedTargetPositionService> _targetPositionService;
    std::shared_ptr<Services::CharacterParametersService> _parametersService;
    std::shared_ptr<CharacterPoolFolder::CharacterPool> _pool;
};

}  // namespace Codebase::CharacterHubFolder
