#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
// Waits end when this much of their time is left, so a 0.5 s wait at 60 fps
// ends after 30 frames despite rounding in the accumulated clock.
constexpr double kWaitTolerance = 1e-6;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : slots_) {
        if (s.active && s.handle) s.handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour* host) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.host = host;
    s.active = true;
    s.running = false;
    s.stopRequested = false;
    s.wait = RoutineWait::None;
    h.promise().scheduler = this;
    h.promise().slot = index;
    ++activeCount_;
    const RoutineHandle handle{index, s.generation};
    if (host) host->routines_.push_back(handle);
    Step(index);
    return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.IsValid() || handle.index >= slots_.size()) return false;
    const Slot& s = slots_[handle.index];
    return s.active && s.generation == handle.generation && !s.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots_[handle.index];
    if (s.running) {
        // It is stopping itself (or its host went away inside its step):
        // the frame cannot be destroyed until the step suspends.
        s.stopRequested = true;
        return;
    }
    Finish(handle.index);
}

void RoutineScheduler::SetWaitTime(uint32_t slot, float seconds) {
    Slot& s = slots_[slot];
    if (seconds <= 0.0f) {
        s.wait = RoutineWait::Frame;
        s.resumeFrame = time_.FrameCount() + 1;
    } else {
        s.wait = RoutineWait::Time;
        s.resumeAt = time_.GameTime() + static_cast<double>(seconds) - kWaitTolerance;
        // Never in the frame it started waiting.
        s.resumeFrame = time_.FrameCount() + 1;
    }
}

void RoutineScheduler::SetWaitFrame(uint32_t slot) {
    Slot& s = slots_[slot];
    s.wait = RoutineWait::Frame;
    s.resumeFrame = time_.FrameCount() + 1;
}

void RoutineScheduler::SetWaitRoutine(uint32_t slot, RoutineHandle other) {
    Slot& s = slots_[slot];
    s.wait = RoutineWait::Routine;
    s.waitingOn = other;
    s.resumeFrame = time_.FrameCount() + 1;
}

bool RoutineScheduler::IsDue(const Slot& s) const {
    switch (s.wait) {
        case RoutineWait::Frame: return time_.FrameCount() >= s.resumeFrame;
        case RoutineWait::Time: return time_.FrameCount() >= s.resumeFrame && time_.GameTime() >= s.resumeAt;
        case RoutineWait::Routine: return !IsRunning(s.waitingOn);
        case RoutineWait::None: return true;
    }
    return false;
}

void RoutineScheduler::Update() {
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots_[i];
        if (!s.active || s.running || s.stopRequested) continue;
        if (!IsDue(s)) continue;
        Step(static_cast<uint32_t>(i));
    }
}

void RoutineScheduler::Step(uint32_t index) {
    RoutineScheduler* previous = s_current;
    s_current = this;
    Routine::Handle h = slots_[index].handle;
    slots_[index].running = true;
    slots_[index].wait = RoutineWait::None;
    h.resume();
    s_current = previous;
    // slots_ may have grown during the step: index again.
    Slot& s = slots_[index];
    s.running = false;
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            std::string context = "routine";
            if (s.host) context = ComponentContext(*s.host, "routine");
            log_.Exception(e, context);
        } catch (...) {
            log_.Write("Unknown exception", LogLevel::Exception, "routine");
        }
        Finish(index);
        return;
    }
    if (h.done() || s.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.active) return;
    Routine::Handle h = s.handle;
    const RoutineHandle handle{index, s.generation};
    s.active = false;
    s.handle = {};
    ++s.generation;
    if (s.host) {
        auto& list = s.host->routines_;
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
        s.host = nullptr;
    }
    --activeCount_;
    free_.push_back(index);
    // Destroying the frame runs destructors of the routine's locals, which may
    // start or stop routines: the slot is already released.
    if (h) h.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->SetWaitTime(h.promise().slot, seconds);
}

void NextFrameAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->SetWaitFrame(h.promise().slot);
}

RoutineAwaiter WaitFor(RoutineHandle other) {
    RoutineAwaiter a{other};
    a.scheduler = RoutineScheduler::Current();
    return a;
}

bool RoutineAwaiter::await_ready() const noexcept { return !scheduler || !scheduler->IsRunning(other); }

void RoutineAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->SetWaitRoutine(h.promise().slot, other);
}

}  // namespace platform
