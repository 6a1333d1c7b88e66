#pragma once
// The level clock and the game's time-scale control. Reads and writes the
// current runtime's clock; the level clock is game time.

namespace Engine {

class Timer {
public:
    // Starts the level clock: time scale 1, screen never sleeps, and the
    // engine's fixed step (seconds) recorded for later scaling. A scene
    // reloaded while the clock was slowed gets its unscaled step back rather
    // than recording the slowed one.
    static void Initialize();
    // Time scale := scale; fixed step := recorded step × scale.
    static void SetTimeScale(float scale);
    static void PauseGame() { SetTimeScale(0.0f); }
    // Nearly stopped, but physics keeps stepping (tiny steps).
    static void PauseSlow() { SetTimeScale(0.0001f); }
    // Back to the default scale and the recorded fixed step.
    static void ContinueGame();

    // Seconds of game time since the last Initialize() (a paused game does
    // not count).
    static float levelTimer();

    // Time scale that ContinueGame() restores.
    static inline float defaultScale = 1.0f;
    // Game clock (seconds since the application started) at the last Initialize().
    static inline float initLevelTime = 0.0f;

private:
    static inline float FixedDeltaTime = 0.02f;
    // The scaled step this class put in force, and on which clock; zero when
    // the engine's own step is in force.
    static inline float s_scaledStep = 0.0f;
    static inline const void* s_scaledClock = nullptr;
};

}  // namespace Engine
