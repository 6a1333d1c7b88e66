#pragma once
// Ends the level when its hub's health reaches 0, then removes the hub.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterHubFolder {

class CharacterHubRoot;

class CharacterHubDestroyer : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<CharacterHubDestroyer>& t);

    void OnStart() override;
    void OnDestroy() override;

private:
    void OnHealthChanged(int32_t health);

    platform::Ref<CharacterHubRoot> _hubRoot;
    // True on the player's hub: its fall loses the level.
    bool _isPlayer = false;
};

}  // namespace Codebase::CharacterHubFolder
