#include "Codebase/CharacterFolder/CharacterDestroyer.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder {

void CharacterDestroyer::DestroyCharacter() {
    // A second call in the frame of the first (a blow and a hub strike
    // together) neither plays the dust again nor destroys twice.
    if (Owner().IsDestroyRequested()) return;
    if (_dust) {
        // Unparented, the dust is not destroyed with the character; it keeps
        // its world pose and stays in the scene.
        _dust->Owner().Node().SetParent(nullptr, true);
        _dust->Play();
    }
    GetRuntime().Destroy(Owner());
}

}  // namespace Codebase::CharacterFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterDestroyer, "Codebase.CharacterFolder.CharacterDestroyer")
