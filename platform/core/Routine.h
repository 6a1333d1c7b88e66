#pragma once
// Timed routines: C++20 coroutines hosted by a behaviour.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await Wait(0.5f); }
//   }
//   RoutineHandle h = StartRoutine(Blink());
//
// The first step runs inside StartRoutine. Waits count scaled game time; a
// wait of 0 (or NextFrame()) resumes in the next frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/RoutineFramePool.h"

namespace platform {

class RoutineScheduler;

// Generation-checked slot id; a default handle refers to nothing.
struct RoutineHandle {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool IsValid() const { return index != UINT32_MAX; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait : uint8_t { None, Time, Frame, Routine };

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = UINT32_MAX;
        std::exception_ptr error;

        // Frames are reused: starting a routine allocates only while the
        // pool grows.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Free(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

// co_await Wait(seconds): resumes once that much scaled game time has passed.
struct WaitAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// co_await NextFrame(): resumes in the next frame.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// co_await WaitFor(handle): resumes once another routine has ended.
struct RoutineAwaiter {
    RoutineHandle other;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    RoutineScheduler* scheduler = nullptr;
};

inline WaitAwaiter Wait(float seconds) { return WaitAwaiter{seconds}; }
inline NextFrameAwaiter NextFrame() { return NextFrameAwaiter{}; }
RoutineAwaiter WaitFor(RoutineHandle other);

}  // namespace platform
