#include "platform/core/Behaviour.h"

#include "platform/core/Runtime.h"

namespace platform {

Behaviour::~Behaviour() {
    // Freed without the normal teardown (a runtime shutting down): routines
    // must not outlive their host.
    if (!routines_.empty() && HasOwner()) {
        auto copy = routines_;
        for (auto h : copy) Owner().GetRuntime().Routines().Stop(h);
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetRuntime().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (routines_.empty()) return;
    auto copy = routines_;
    for (auto h : copy) GetRuntime().Routines().Stop(h);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return GetRuntime().Routines().IsRunning(handle); }

}  // namespace platform
