/*
 * Each frame folds the unscaled frame time into a running average, and each GUI pass prints that
 * average in blue on row 0.
 */
#include "Engine/ScreenDebug/FPSDisplay.h"

#include <cstdio>

#include "Engine/ScreenDebug/GUIDisplay.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::ScreenDebug {

void FPSDisplay::OnFrame() {
    // Exponential average, weight 0.1 on the newest frame.
    const float frame = platform::Runtime::Current().GetTime().UnscaledDeltaTime();
    // The average starts at 0, so early readings are low: with steady 20 ms frames it holds 2 ms,
    // then 3.8 ms.
    deltaTime += (frame - deltaTime) * 0.1f;
}

std::string FPSDisplay::FormatText(float deltaTime) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                  1.0 / static_cast<double>(deltaTime));
    return text;
}

void FPSDisplay::OnGui() { GUIDisplay::MakeLabel(FormatText(deltaTime), 0, GUIDisplay::kBlue); }

}  // namespace Engine::ScreenDebug

PLATFORM_REGISTER_COMPONENT(Engine::ScreenDebug::FPSDisplay, "Engine.ScreenDebug.FPSDisplay")
