#pragma once

#include <cstdint>

#include "Codebase/Logic/AnimationFolder/AnimatorState.h"

namespace Codebase::Logic::AnimationFolder {

// Told by the controller's state scripts which state was entered or left.
class IAnimationStateReader {
public:
    virtual ~IAnimationStateReader() = default;
    // stateHash: the short name id of the state.
    virtual void EnteredState(int32_t stateHash) = 0;
    virtual void ExitedState(int32_t stateHash) = 0;
    virtual AnimatorState State() const = 0;
};

}  // namespace Codebase::Logic::AnimationFolder
