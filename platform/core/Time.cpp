/*
 * Advances game time and real time by one frame and works out how many fixed physics steps that
 * frame owes. BeginFrame adds scaled time to an accumulator, which TakeDuePhysicsSteps then
 * drains, so it must run first.
 */
#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace platform {

void Time::SetFixedDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        throw ArgumentOutOfRangeException("The fixed time step must be a positive number of seconds.");
    fixedDeltaTime_ = seconds;
}

void Time::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale))
        throw ArgumentOutOfRangeException("Time scale must be a finite number >= 0.");
    timeScale_ = scale;
}

void Time::BeginFrame(float unscaledSeconds) {
    if (!(unscaledSeconds >= 0.0f) || !std::isfinite(unscaledSeconds)) unscaledSeconds = 0.0f;
    // A long stall (debugger, window drag) must not fast-forward the game.
    if (unscaledSeconds > 0.25f) unscaledSeconds = 0.25f;
    unscaledDeltaTime_ = unscaledSeconds;
    deltaTime_ = unscaledSeconds * timeScale_;
    realtime_ += unscaledSeconds;
    gameTime_ += deltaTime_;
    physicsAccumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::TakeDuePhysicsSteps() {
    // A tiny tolerance so 1/60 s frames with a 1/60 s step do not drift.
    const double eps = 1e-9;
    int steps = 0;
    // With a step of 0.02, a scaled frame of 0.05 gives two steps and leaves about 0.01 for the
    // next frame.
    while (physicsAccumulator_ + eps >= fixedDeltaTime_ && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= fixedDeltaTime_;
        fixedTime_ += fixedDeltaTime_;
        ++steps;
    }
    // At the step limit, a remaining backlog of more than one step is dropped. A frame of 0.25
    // with a step of 0.02 runs 8 steps and discards about 0.09.
    if (steps == kMaxPhysicsStepsPerFrame && physicsAccumulator_ > fixedDeltaTime_) physicsAccumulator_ = 0.0;
    return steps;
}

}  // namespace platform
