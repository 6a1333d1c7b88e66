/*
 * Smooths the frame time in OnFrame and draws it in OnGui as milliseconds and frames per second.
 * The two share only the smoothed value.
 */
#include "Examples/SandboxFrameTime.h"

#include <cstdio>

#include "platform/core/Runtime.h"
#include "platform/render/gui/ScreenGui.h"

namespace Examples {

void SandboxFrameTime::OnFrame() {
    const float dt = GetRuntime().GetTime().UnscaledDeltaTime();
    // Moves a tenth of the way to the newest frame: from 0.020 s, a frame of 0.030 s gives 0.021.
    // As it starts at zero, the reading climbs over the first frames.
    smoothed_ += (dt - smoothed_) * 0.1f;
}

void SandboxFrameTime::OnGui() {
    char text[64];
    // A smoothed time of zero shows 0 fps instead of dividing by it.
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", smoothed_ * 1000.0f,
                  smoothed_ > 0.0f ? 1.0f / smoothed_ : 0.0f);
    const float h = static_cast<float>(GetRuntime().GetDevice().ScreenHeight());
    platform::TextStyle style = platform::ScreenGui::Styles().label;
    // Two percent of the screen height, cut to a whole number: 1080 gives 21.
    style.fontSize = static_cast<int>(h * 2 / 100);
    style.textColor = {0.1f, 0.2f, 0.6f, 1.0f};
    platform::ScreenGui::Label({8.0f, 8.0f, 400.0f, h * 0.05f}, text, style);
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::SandboxFrameTime, "Examples.SandboxFrameTime")
