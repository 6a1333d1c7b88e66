/*
 * Gives a hub's components one common place to reach each other, so that each needs a reference to
 * the root only.
 */
#pragma once
// The parts of one hub.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterHubFolder {

class CharacterHubLife;
class CharacterHubVisualizer;
class CharacterHubDestroyer;

class CharacterHubRoot : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<CharacterHubRoot>& t);

    // Null when the reference is unset or its target is gone, so callers test the result before
    // using it.
    CharacterHubLife* Life() const { return _life.Get(); }
    CharacterHubVisualizer* HubVisualizer() const { return _hubVisualizer.Get(); }
    CharacterHubDestroyer* HubDestroyer() const { return _hubDestroyer.Get(); }

private:
    // Not assigned by this class; Describe exposes the members by name.
    platform::Ref<CharacterHubLife> _life;
    platform::Ref<CharacterHubVisualizer> _hubVisualizer;
    platform::Ref<CharacterHubDestroyer> _hubDestroyer;
};

}  // namespace Codebase::CharacterHubFolder
