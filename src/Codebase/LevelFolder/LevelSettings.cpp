/*
 * Binds a level's hubs and target points to the references LevelInitializer reads when it builds
 * the hub chains; it has no logic of its own.
 */
#include "Codebase/LevelFolder/LevelSettings.h"

#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"

namespace Codebase::LevelFolder {

void LevelSettings::Describe(platform::TypeBuilder<LevelSettings>& t) {
    // LevelInitializer builds the enemy chains in the order of _enemyHubs.
    t.Field("_playerHub", &LevelSettings::_playerHub)
        .Field("_enemyHubs", &LevelSettings::_enemyHubs)
        .Field("_playerTarget", &LevelSettings::_playerTarget)
        .Field("_enemyTarget", &LevelSettings::_enemyTarget);
}

}  // namespace Codebase::LevelFolder

PLATFORM_REGISTER_COMPONENT(Codebase::LevelFolder::LevelSettings, "Codebase.LevelFolder.LevelSettings")
