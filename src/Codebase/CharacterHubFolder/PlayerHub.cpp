#include "Codebase/CharacterHubFolder/PlayerHub.h"

#include "Codebase/Logic/Input/CharacterDragging.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeFailed.h"

namespace Codebase::CharacterHubFolder {

void PlayerHub::Describe(platform::TypeBuilder<PlayerHub>& t) {
    t.Base<CharacterHubRoot>().Field("_characterDragging", &PlayerHub::_characterDragging);
}

void PlayerHub::OnDestroy() {
    // The game manager may already be gone when the scene is torn down.
    if (auto* failed = Engine::DI::DIContainer::GetAsSingle<Engine::IMakeFailed>()) failed->MakeFailed();
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::PlayerHub, "Codebase.CharacterHubFolder.PlayerHub")
