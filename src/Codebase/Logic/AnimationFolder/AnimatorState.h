#pragma once

#include <cstdint>

namespace Codebase::Logic::AnimationFolder {

// The animation state of a character as the game logic sees it.
enum class AnimatorState : int32_t {
    Unknown = 0,
    Idle = 1,
    Attack = 2,
    Run = 3,
    Died = 4,  // never produced
    Victory = 5,
};

const char* AnimatorStateName(AnimatorState state);

}  // namespace Codebase::Logic::AnimationFolder
