#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <array>
#include <bit>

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
    if (host) LinkToHost(index, *host);
    Step(index);
    return handle;
}

void RoutineScheduler::LinkToHost(uint32_t index, Behaviour& host) {
    Slot& s = slots_[index];
    s.prevOfHost = kNoSlot;
    s.nextOfHost = host.firstRoutine_;
    if (host.firstRoutine_ != kNoSlot) slots_[host.firstRoutine_].prevOfHost = index;
    host.firstRoutine_ = index;
}

void RoutineScheduler::UnlinkFromHost(uint32_t index) {
    Slot& s = slots_[index];
    if (s.prevOfHost != kNoSlot)
        slots_[s.prevOfHost].nextOfHost = s.nextOfHost;
    else
        s.host->firstRoutine_ = s.nextOfHost;
    if (s.nextOfHost != kNoSlot) slots_[s.nextOfHost].prevOfHost = s.prevOfHost;
    s.prevOfHost = s.nextOfHost = kNoSlot;
    s.host = nullptr;
}

void RoutineScheduler::StopAllOf(Behaviour& host) {
    // Stopping one may start or stop others: the handles are taken first.
    // The chain runs newest first; they are stopped oldest first, the order
    // they were started in (which decides the order slots are reused in).
    constexpr size_t kOnStack = 16;
    std::array<RoutineHandle, kOnStack> onStack;
    std::vector<RoutineHandle> more;
    size_t n = 0;
    for (uint32_t i = host.firstRoutine_; i != kNoSlot; i = slots_[i].nextOfHost) {
        const RoutineHandle h{i, slots_[i].generation};
        if (n < kOnStack)
            onStack[n++] = h;
        else
            more.push_back(h);
    }
    for (auto it = more.rbegin(); it != more.rend(); ++it) Stop(*it);
    for (size_t k = n; k-- > 0;) Stop(onStack[k]);
}

void RoutineScheduler::ForgetHost(Behaviour& host) {
    StopAllOf(host);
    // A routine stopping itself ends once its step suspends, after its host.
    while (host.firstRoutine_ != kNoSlot) UnlinkFromHost(host.firstRoutine_);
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
    ++s.waitStamp;
    if (seconds <= 0.0f) {
        s.wait = RoutineWait::Frame;
        s.resumeFrame = time_.FrameCount() + 1;
        Poll(slot);
    } else {
        s.wait = RoutineWait::Time;
        s.resumeAt = time_.GameTime() + static_cast<double>(seconds) - kWaitTolerance;
        // Never in the frame it started waiting.
        s.resumeFrame = time_.FrameCount() + 1;
        PushTimed(slot);
    }
}

void RoutineScheduler::SetWaitFrame(uint32_t slot) {
    Slot& s = slots_[slot];
    ++s.waitStamp;
    s.wait = RoutineWait::Frame;
    s.resumeFrame = time_.FrameCount() + 1;
    Poll(slot);
}

void RoutineScheduler::SetWaitRoutine(uint32_t slot, RoutineHandle other) {
    Slot& s = slots_[slot];
    ++s.waitStamp;
    s.wait = RoutineWait::Routine;
    s.waitingOn = other;
    s.resumeFrame = time_.FrameCount() + 1;
    Poll(slot);
}

void RoutineScheduler::Poll(uint32_t index) {
    Slot& s = slots_[index];
    if (s.polled) return;
    s.polled = true;
    polled_.push_back(index);
}

void RoutineScheduler::PushTimed(uint32_t index) {
    const Slot& s = slots_[index];
    // Each live slot has one current entry; past twice that, most are stale.
    if (timed_.size() >= 2 * activeCount_ + 64) DropStaleTimed();
    timed_.push_back({s.resumeAt, index, s.waitStamp});
    std::push_heap(timed_.begin(), timed_.end(), TimedEntry::Later);
}

bool RoutineScheduler::IsCurrent(const TimedEntry& e) const {
    const Slot& s = slots_[e.slot];
    return s.active && s.wait == RoutineWait::Time && s.waitStamp == e.stamp;
}

void RoutineScheduler::DropStaleTimed() {
    std::erase_if(timed_, [this](const TimedEntry& e) { return !IsCurrent(e); });
    std::make_heap(timed_.begin(), timed_.end(), TimedEntry::Later);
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
    // The candidates: waits on time that are up, and every polled slot.
    // Whether each is due is decided when its turn comes, in slot order, as
    // routines resumed before it may have ended what it waits on or stopped it.
    candidates_.assign((slots_.size() + 63) / 64, 0);
    const auto mark = [this](uint32_t i) { candidates_[i / 64] |= uint64_t{1} << (i % 64); };
    const double now = time_.GameTime();
    const uint64_t frame = time_.FrameCount();
    while (!timed_.empty() && timed_.front().resumeAt <= now) {
        std::pop_heap(timed_.begin(), timed_.end(), TimedEntry::Later);
        const TimedEntry e = timed_.back();
        timed_.pop_back();
        if (!IsCurrent(e)) continue;
        if (frame < slots_[e.slot].resumeFrame)
            notYet_.push_back(e.slot);
        else
            mark(e.slot);
    }
    for (const uint32_t i : notYet_) PushTimed(i);
    notYet_.clear();
    size_t kept = 0;
    for (const uint32_t i : polled_) {
        Slot& s = slots_[i];
        if (s.active && s.wait != RoutineWait::Time) {
            polled_[kept++] = i;
            mark(i);
        } else {
            s.polled = false;
        }
    }
    polled_.resize(kept);

    // Slots added meanwhile lie past the candidates: none of them is due yet.
    for (size_t w = 0; w < candidates_.size(); ++w) {
        for (uint64_t bits = candidates_[w]; bits; bits &= bits - 1) {
            const uint32_t i = static_cast<uint32_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits)));
            // A time wait found up stays up (the clock stands still
            // meanwhile); one that changed has its own entry or is polled.
            const Slot& s = slots_[i];
            if (!s.active || s.running || s.stopRequested || !IsDue(s)) continue;
            Step(i);
        }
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
    if (h.done() || s.stopRequested) {
        Finish(index);
        return;
    }
    // Suspended on something that set no wait: due every frame.
    if (s.wait == RoutineWait::None) Poll(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& s = slots_[index];
    if (!s.active) return;
    Routine::Handle h = s.handle;
    s.active = false;
    s.handle = {};
    ++s.generation;
    ++s.waitStamp;
    if (s.host) UnlinkFromHost(index);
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
