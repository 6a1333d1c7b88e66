#include "platform/core/Behaviour.h"

#include <algorithm>

#include "platform/core/Runtime.h"

namespace platform {

namespace {

// Stops each of the handles (stopping one may start or stop others, which
// changes the list); a few are copied on the stack.
void StopEach(RoutineScheduler& scheduler, const std::vector<RoutineHandle>& handles) {
    constexpr size_t kOnStack = 8;
    if (handles.size() <= kOnStack) {
        RoutineHandle copy[kOnStack];
        const size_t n = handles.size();
        std::copy(handles.begin(), handles.end(), copy);
        for (size_t i = 0; i < n; ++i) scheduler.Stop(copy[i]);
        return;
    }
    const std::vector<RoutineHandle> copy = handles;
    for (auto h : copy) scheduler.Stop(h);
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
