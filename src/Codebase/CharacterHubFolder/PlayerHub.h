#pragma once

#include "Codebase/CharacterHubFolder/CharacterHubRoot.h"

namespace Codebase::Logic::Input {
class CharacterDragging;
}

namespace Codebase::CharacterHubFolder {

// The player's hub. Its loss, for any reason, loses the level.
class PlayerHub : public CharacterHubRoot {
public:
    static void Describe(platform::TypeBuilder<PlayerHub>& t);

    Logic::Input::CharacterDragging* CharacterDragging() const { return _characterDragging.Get(); }

    void OnDestroy() override;

private:
    platform::Ref<Logic::Input::CharacterDragging> _characterDragging;
};

}  // namespace Codebase::CharacterHubFolder
