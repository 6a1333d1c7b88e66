#include "platform/core/Behaviour.h"

#include "platform/core/Runtime.h"

namespace platform {

Behaviour::~Behaviour() {
    // Freed without the normal teardown (a runtime shutting down): routines
    // must not outlive their host.
    if (firstRoutine_ != UINT32_MAX && HasOwner()) Owner().GetRuntime().Routines().ForgetHost(*this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetRuntime().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (firstRoutine_ != UINT32_MAX) GetRuntime().Routines().StopAllOf(*this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return GetRuntime().Routines().IsRunning(handle); }

}  // namespace platform
