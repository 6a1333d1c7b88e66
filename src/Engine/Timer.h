#pragma once
// The level clock and the game's time-scale control. Reads and writes the
// current runtime's clock.

namespace Engine {

class Timer {
public:
    // Starts the level clock: time scale 1, screen never sleeps, and the
    // engine's fixed step (seconds) recorded for later scaling.
    static void Initialize();
    // Time scale := scale; fixed step := recorded step × scale.
    static void SetTimeScale(float scale);
    static void PauseGame() { SetTimeScale(0.0f); }
    // Nearly stopped, but physics keeps stepping (tiny steps).
    static void PauseSlow() { SetTimeScale(0.0001f); }
    // Back to the default scale and the recorded fixed step.
    static void ContinueGame();

    // Seconds of real time since the last Initialize().
    static float levelTimer();
    static float defaultScale() { return s_defaultScale; }
    static float initLevelTime() { return s_initLevelTime; }

private:
    static inline float FixedDeltaTime = 0.02f;
    static inline float s_defaultScale = 1.0f;
    static inline float s_initLevelTime = 0.0f;
};

}  // namespace Engine
