/*
 * One long-lived object holds the sources that every power record needs, so code that creates
 * characters can ask for a record without knowing them. Forward declarations are enough here
 * because the members are only handles; the full types are needed where the record is built.
 */
#pragma once
// Hands out a new power record per character, following the hub's growth.

#include <memory>

#include "platform/core/Ref.h"

namespace Codebase::Data {
class LevelPowerSettings;
}
namespace Codebase::Logic {
class IRoutineRunner;
}
namespace Codebase::Logic::AddForce::PowerEnhancer {
class IPowerEnhancer;
}
namespace Codebase::CharacterFolder::Parameters {
class CharacterParameters;
}

namespace Codebase::Services {

class CharacterParametersService {
public:
    CharacterParametersService(std::shared_ptr<Logic::AddForce::PowerEnhancer::IPowerEnhancer> powerEnhancer,
                               platform::Ref<Data::LevelPowerSettings> levelPowerSettings,
                               platform::Ref<Logic::IRoutineRunner> routineRunner);

    std::shared_ptr<CharacterFolder::Parameters::CharacterParameters> GetNewCharacterParameters() const;

private:
    // Shared ownership: the enhancer lives at least as long as this service.
    std::shared_ptr<Logic::AddForce::PowerEnhancer::IPowerEnhancer> _powerEnhancer;
    platform::Ref<Data::LevelPowerSettings> _levelPowerSettings;
    platform::Ref<Logic::IRoutineRunner> _routineRunner;
};

}  // namespace Codebase::Services
