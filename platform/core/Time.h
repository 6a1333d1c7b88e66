#pragma once
// The runtime's clock. Game time is scaled by TimeScale (0 stops game time and
// physics steps); realtime is not. All values are in seconds.

#include <cstdint>

namespace platform {

class Time {
public:
    double GameTime() const { return gameTime_; }
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    double RealTime() const { return realtime_; }
    uint64_t FrameCount() const { return frameCount_; }
    // True while physics-step moments run (DeltaTime then reads the fixed step).
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Engine only: advances the clock by one frame of unscaled seconds.
    void BeginFrame(float unscaledSeconds);
    // Engine only: number of physics steps due this frame (bounded).
    int TakeDuePhysicsSteps();
    void SetInPhysicsStep(bool v) { inPhysicsStep_ = v; }
    // Game time of the physics step being simulated.
    double FixedTime() const { return fixedTime_; }

    static constexpr int kMaxPhysicsStepsPerFrame = 8;

private:
    double gameTime_ = 0.0;
    double realtime_ = 0.0;
    double fixedTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace platform
