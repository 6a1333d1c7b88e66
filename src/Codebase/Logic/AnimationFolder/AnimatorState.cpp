/*
 * Gives each animation state its name as text.
 */
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"

namespace Codebase::Logic::AnimationFolder {

const char* AnimatorStateName(AnimatorState state) {
    switch (state) {
        case AnimatorState::Unknown: return "Unknown";
        case AnimatorState::Idle: return "Idle";
        case AnimatorState::Attack: return "Attack";
        case AnimatorState::Run: return "Run";
        case AnimatorState::Died: return "Died";
        case AnimatorState::Victory: return "Victory";
    }
    // Reached only by a value outside the enumerators, such as a number cast to the type.
    return "Unknown";
}

}  // namespace Codebase::Logic::AnimationFolder
