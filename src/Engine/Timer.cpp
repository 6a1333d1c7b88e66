#include "Engine/Timer.h"

#include "platform/core/Runtime.h"

namespace Engine {

void Timer::Initialize() {
    auto& rt = platform::Runtime::Current();
    auto& time = rt.GetTime();
    initLevelTime = static_cast<float>(time.GameTime());
    time.SetTimeScale(1.0f);
    defaultScale = 1.0f;
    rt.GetDevice().SetSleepTimeout(platform::Device::kNeverSleep);
    if (s_scaledClock == &time && s_scaledStep > 0.0f && time.FixedDeltaTime() == s_scaledStep)
        time.SetFixedDeltaTime(FixedDeltaTime);
    s_scaledStep = 0.0f;
    s_scaledClock = nullptr;
    FixedDeltaTime = time.FixedDeltaTime();
}

void Timer::SetTimeScale(float scale) {
    auto& time = platform::Runtime::Current().GetTime();
    time.SetTimeScale(scale);
    // A stopped clock takes no physics steps; the engine refuses a zero step,
    // so the step is left as it is until the clock runs again.
    const float step = FixedDeltaTime * scale;
    if (step > 0.0f) {
        time.SetFixedDeltaTime(step);
        s_scaledStep = step;
        s_scaledClock = &time;
    }
}

void Timer::ContinueGame() {
    auto& time = platform::Runtime::Current().GetTime();
    time.SetTimeScale(defaultScale);
    time.SetFixedDeltaTime(FixedDeltaTime);
    s_scaledStep = 0.0f;
    s_scaledClock = nullptr;
}

float Timer::levelTimer() {
    return static_cast<float>(platform::Runtime::Current().GetTime().GameTime()) - initLevelTime;
}

}  // namespace Engine
