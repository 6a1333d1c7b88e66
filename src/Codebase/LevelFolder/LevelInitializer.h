#pragma once
// Turns a level copy into a working battle: paints it, and for the player's
// hub and every enemy hub builds the chain power enhancer -> parameters
// service -> character builder -> pool -> hub logic on the hub's press
// controller. It owns those chains and hosts their timed routines, so both
// end with the level.

#include <memory>
#include <vector>

#include "Codebase/Logic/IRoutineRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Data {
class LevelPowerSettings;
class LevelVisualSettings;
class ModelsContainer;
}  // namespace Codebase::Data
namespace Codebase::CharacterHubFolder {
class CharacterHubLogic;
class SelectedTargetPositionService;
}  // namespace Codebase::CharacterHubFolder
namespace Codebase::Logic::AddForce::ClickController {
class IClickController;
}
namespace Codebase::Logic::AddForce::PowerEnhancer {
class PowerEnhancer;
}
namespace Codebase::Logic::Input {
class CharacterDragging;
}
namespace Codebase::Services {
class CharacterParametersService;
}
namespace Codebase::CharacterFolder::CharacterBuilder {
class CharacterBuilder;
}
namespace Codebase::CharacterHubFolder::CharacterPoolFolder {
class CharacterPool;
}

namespace Codebase::LevelFolder {

class LevelSettings;
class LevelVisualizer;

class LevelInitializer : public platform::Behaviour, public Logic::IRoutineRunner {
public:
    // One hub's plain objects, kept together for the level's life.
    struct HubChain {
        std::shared_ptr<Logic::AddForce::PowerEnhancer::PowerEnhancer> powerEnhancer;
        std::shared_ptr<Services::CharacterParametersService> parametersService;
        std::shared_ptr<CharacterFolder::CharacterBuilder::CharacterBuilder> builder;
        std::shared_ptr<CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool;
        std::shared_ptr<CharacterHubFolder::CharacterHubLogic> hubLogic;
    };

    static void Describe(platform::TypeBuilder<LevelInitializer>& t);

    LevelInitializer();
    ~LevelInitializer() override;

    void Initialize(LevelSettings* levelSettings, Data::LevelVisualSettings* levelVisualSettings);

    // IRoutineRunner: routines run on this component and end with the level.
    platform::RoutineHandle StartRoutine(platform::Routine routine) override;
    void StopRoutine(platform::RoutineHandle handle) override;

    // Player's hub first, then the enemy hubs in list order.
    const std::vector<HubChain>& HubChains() const { return _hubChains; }

    void OnDestroy() override;

private:
    HubChain InitializeCharacterHub(const platform::Ref<Data::LevelPowerSettings>& levelPowerSettings,
                                    CharacterHubFolder::SelectedTargetPositionService* targetPositionService,
                                    Logic::AddForce::ClickController::IClickController* clickController,
                                    const platform::Ref<Data::ModelsContainer>& modelsContainer,
                                    const platform::Ref<Logic::Input::CharacterDragging>& characterDragging);

    platform::Ref<LevelVisualizer> _levelVisualizer;
    std::vector<HubChain> _hubChains;
};

}  // namespace Codebase::LevelFolder
