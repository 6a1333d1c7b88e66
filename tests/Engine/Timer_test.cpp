/*
 * Exercises the game clock that sets the runtime's time scale and fixed step together. The cases
 * call Timer's static functions and read the effect back from the runtime's time object.
 * Initialize has to run before a pause, because it records the step that ContinueGame restores; it
 * also returns the default scale to 1 and restarts the level timer.
 */
#include "Engine/Timer.h"

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"

using Engine::Timer;

using TimerTest = gametest::RuntimeTest;

TEST_F(TimerTest, PauseSlowThenContinueRestoresScaleAndRecordedStep) {
    runtime->GetTime().SetFixedDeltaTime(0.025f);
    Timer::Initialize();
    EXPECT_EQ(runtime->GetDevice().SleepTimeout(), platform::Device::kNeverSleep);

    Timer::PauseSlow();
    EXPECT_FLOAT_EQ(runtime->GetTime().TimeScale(), 0.0001f);
    // The step shrinks with the scale, here to 0.025 * 0.0001 = 0.0000025.
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.025f * 0.0001f);

    Timer::ContinueGame();
    EXPECT_FLOAT_EQ(runtime->GetTime().TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.025f);
}

TEST_F(TimerTest, PauseStopsGameTimeAndKeepsAUsableStep) {
    Timer::Initialize();
    Timer::PauseGame();
    EXPECT_EQ(runtime->GetTime().TimeScale(), 0.0f);
    const double before = runtime->GetTime().GameTime();
    Step();
    EXPECT_EQ(runtime->GetTime().GameTime(), before);
    Timer::ContinueGame();
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.02f);
}

TEST_F(TimerTest, LevelTimerCountsGameSecondsFromInitialize) {
    // Half a second passes before Initialize, so a timer counting from start-up would read 0.5
    // here instead of 0.
    for (int i = 0; i < 30; ++i) Step();
    Timer::Initialize();
    EXPECT_NEAR(Timer::levelTimer(), 0.0f, 1e-4f);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(Timer::levelTimer(), 1.0f, 1e-3f);
    Timer::PauseGame();  // game time, so a paused game does not count
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(Timer::levelTimer(), 1.0f, 1e-3f);
    Timer::ContinueGame();
}

TEST_F(TimerTest, ContinueRestoresTheDefaultScaleAndInitializeResetsIt) {
    Timer::Initialize();
    Timer::defaultScale = 0.5f;
    Timer::PauseGame();
    Timer::ContinueGame();
    EXPECT_FLOAT_EQ(runtime->GetTime().TimeScale(), 0.5f);
    Timer::Initialize();
    EXPECT_FLOAT_EQ(Timer::defaultScale, 1.0f);
    EXPECT_FLOAT_EQ(runtime->GetTime().TimeScale(), 1.0f);
}

TEST_F(TimerTest, AReloadWhileSlowedRecordsTheUnscaledStepAgain) {
    runtime->GetTime().SetFixedDeltaTime(0.025f);
    Timer::Initialize();
    Timer::PauseSlow();
    Timer::Initialize();  // the next scene's manager, created while slowed
    EXPECT_FLOAT_EQ(runtime->GetTime().TimeScale(), 1.0f);
    // The engine's step was 0.0000025 when the second Initialize ran; recording that figure would
    // make it the normal step for the rest of the run.
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.025f);
    Timer::PauseSlow();
    Timer::ContinueGame();
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.025f);
}

TEST_F(TimerTest, AStepTheEngineWasGivenDirectlyIsRecordedAsItIs) {
    Timer::Initialize();
    Timer::SetTimeScale(0.5f);
    runtime->GetTime().SetFixedDeltaTime(0.04f);  // set by other code, not by the clock
    Timer::Initialize();
    // At scale 0.5 the clock's own step would be 0.02 * 0.5 = 0.01. Since 0.04 does not match, it
    // is kept and not divided up to 0.08.
    EXPECT_FLOAT_EQ(runtime->GetTime().FixedDeltaTime(), 0.04f);
}
