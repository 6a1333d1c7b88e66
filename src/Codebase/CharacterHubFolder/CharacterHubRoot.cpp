/*
 * Registers the references through which a hub's parts find each other.
 */
#include "Codebase/CharacterHubFolder/CharacterHubRoot.h"

#include "Codebase/CharacterHubFolder/CharacterHubDestroyer.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/CharacterHubVisualizer.h"

namespace Codebase::CharacterHubFolder {

// EnemyHub takes these fields over through Base, so a name changed here changes for that type as
// well.
void CharacterHubRoot::Describe(platform::TypeBuilder<CharacterHubRoot>& t) {
    t.Field("_life", &CharacterHubRoot::_life)
        .Field("_hubVisualizer", &CharacterHubRoot::_hubVisualizer)
        .Field("_hubDestroyer", &CharacterHubRoot::_hubDestroyer);
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::CharacterHubRoot, "Codebase.CharacterHubFolder.CharacterHubRoot")
