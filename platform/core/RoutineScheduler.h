#pragma once
// Owns the runtime's timed routines and resumes them once per frame.
// Slots are reused; handles carry a generation so a stale handle is inert.
// Routines due in one frame resume in slot order. A frame looks only at the
// routines whose time is up (kept in a heap by resume time) and at those
// waiting for a frame or another routine, not at every waiting routine.

#include <cstdint>
#include <vector>

#include "platform/core/Routine.h"

namespace platform {

class Behaviour;
class Log;
class Time;

class RoutineScheduler {
public:
    RoutineScheduler(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. host may be null for host-less routines.
    RoutineHandle Start(Routine routine, Behaviour* host);
    // Does nothing for a finished, stopped or unknown handle.
    void Stop(RoutineHandle handle);
    // Stops every routine host runs now (not those that stopping them starts).
    void StopAllOf(Behaviour& host);
    // The host is going away: its routines are stopped and forget it.
    void ForgetHost(Behaviour& host);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over.
    void Update();
    size_t ActiveCount() const { return activeCount_; }

    // Called from the awaiters while a routine suspends.
    void SetWaitTime(uint32_t slot, float seconds);
    void SetWaitFrame(uint32_t slot);
    void SetWaitRoutine(uint32_t slot, RoutineHandle other);
    static RoutineScheduler* Current() { return s_current; }

private:
    struct Slot {
        double resumeAt = 0.0;
        uint64_t resumeFrame = 0;
        Routine::Handle handle{};
        Behaviour* host = nullptr;
        // The host's routines are chained through their slots, so starting
        // and ending one allocates nothing.
        uint32_t prevOfHost = kNoSlot;
        uint32_t nextOfHost = kNoSlot;
        RoutineHandle waitingOn{};
        uint32_t generation = 1;
        // Bumped at every wait and at the end: tells a heap entry of an
        // earlier wait from the current one.
        uint32_t waitStamp = 0;
        RoutineWait wait = RoutineWait::None;
        bool active = false;
        bool running = false;
        bool stopRequested = false;
        bool polled = false;  // listed in polled_
    };
    struct TimedEntry {
        double resumeAt;
        uint32_t slot;
        uint32_t stamp;
        // Orders the heap earliest first.
        static bool Later(const TimedEntry& x, const TimedEntry& y) { return x.resumeAt > y.resumeAt; }
    };

    static constexpr uint32_t kNoSlot = UINT32_MAX;
    bool IsDue(const Slot& s) const;
    void LinkToHost(uint32_t index, Behaviour& host);
    void UnlinkFromHost(uint32_t index);
    // Resumes the slot once; finishes it if it ended, failed or was stopped.
    void Step(uint32_t index);
    void Finish(uint32_t index);
    void Poll(uint32_t index);
    void PushTimed(uint32_t index);
    // The entry is its slot's wait now, not one of an earlier wait or routine.
    bool IsCurrent(const TimedEntry& e) const;
    void DropStaleTimed();

    const Time& time_;
    Log& log_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    // Waits on time, earliest first (a min-heap); entries of ended or
    // changed waits stay until they surface or the heap is compacted.
    std::vector<TimedEntry> timed_;
    std::vector<uint32_t> notYet_;  // scratch: slots whose time is up, but not their frame
    // Slots waiting for a frame or a routine (or on nothing): looked at
    // every frame.
    std::vector<uint32_t> polled_;
    // Scratch of Update: a bit per slot, set for the frame's candidates,
    // so that they are taken in slot order without sorting them.
    std::vector<uint64_t> candidates_;
    size_t activeCount_ = 0;
    static inline RoutineScheduler* s_current = nullptr;
    friend struct RoutineAwaiter;
};

}  // namespace platform
