/*
 * Registers the enemy hub with its press controller.
 */
#include "Codebase/CharacterHubFolder/EnemyHub.h"

#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"

namespace Codebase::CharacterHubFolder {

void EnemyHub::Describe(platform::TypeBuilder<EnemyHub>& t) {
    // Base adds the root's own fields, without which the life, visualizer and destroyer would not
    // be described for this type.
    t.Base<CharacterHubRoot>().Field("_clickController", &EnemyHub::_clickController);
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::EnemyHub, "Codebase.CharacterHubFolder.EnemyHub")
