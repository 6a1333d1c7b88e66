#include "platform/core/Behaviour.h"

#include "platform/core/ForEachOfCopy.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {

// Stops each of the handles (stopping one may start or stop others, which
// changes the list).
void StopEach(RoutineScheduler& scheduler, const std::vector<RoutineHandle>& handles) {
    ForEachOfCopy(handles, [&](RoutineHandle h) { scheduler.Stop(h); });
}

}  // namespace

Behaviour::~Behaviour() {
    // Freed without the normal teardown (a runtime shutting down): routines
    // must not outlive their host.
    if (!routines_.empty() && HasOwner()) StopEach(Owner().GetRuntime().Routines(), routines_);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return GetRuntime().Routines().Start(std::move(routine), this);
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetRuntime().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (!routines_.empty()) StopEach(GetRuntime().Routines(), routines_);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return GetRuntime().Routines().IsRunning(handle); }

}  // namespace platform
