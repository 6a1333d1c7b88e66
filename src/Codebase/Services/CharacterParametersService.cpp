/*
 * Builds a fresh power record on each request from three collaborators fixed at construction.
 */
#include "Codebase/Services/CharacterParametersService.h"

#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/IRoutineRunner.h"

namespace Codebase::Services {

CharacterParametersService::CharacterParametersService(
    std::shared_ptr<Logic::AddForce::PowerEnhancer::IPowerEnhancer> powerEnhancer,
    platform::Ref<Data::LevelPowerSettings> levelPowerSettings, platform::Ref<Logic::IRoutineRunner> routineRunner)
    : _powerEnhancer(std::move(powerEnhancer)),
      _levelPowerSettings(std::move(levelPowerSettings)),
      _routineRunner(std::move(routineRunner)) {}

// The service keeps no copy, so the caller holds the only share of the new record. The record gets
// plain pointers and no share of the enhancer, which the service's own shared pointer keeps alive.
std::shared_ptr<CharacterFolder::Parameters::CharacterParameters> CharacterParametersService::GetNewCharacterParameters()
    const {
    return std::make_shared<CharacterFolder::Parameters::CharacterParameters>(
        _powerEnhancer.get(), _levelPowerSettings.Get(), _routineRunner.Get());
}

}  // namespace Codebase::Services
