#pragma once

#include "platform/core/Routine.h"

namespace Codebase::Logic {

// Hosts the timed routines of a level's plain objects, so that they end with
// the level.
class IRoutineRunner {
public:
    virtual ~IRoutineRunner() = default;
    virtual platform::RoutineHandle StartRoutine(platform::Routine routine) = 0;
    // Stopping a finished routine (or an empty handle) does nothing.
    virtual void StopRoutine(platform::RoutineHandle handle) = 0;
};

}  // namespace Codebase::Logic
