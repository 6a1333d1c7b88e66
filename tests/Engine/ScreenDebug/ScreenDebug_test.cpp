/*
 * Checks the layout and the smoothed frame time of on-screen debug text. Row rectangles and font
 * sizes follow from the screen size set on the device, and the frame time changes as the runtime
 * is stepped. The text is formatted by a static function, so its test needs no runtime.
 */
#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Engine/ScreenDebug/FPSDisplay.h"
#include "Engine/ScreenDebug/GUIDisplay.h"

using Engine::ScreenDebug::FPSDisplay;
using Engine::ScreenDebug::GUIDisplay;
using Engine::ScreenDebug::GUISide;

namespace {

class ScreenDebugTest : public gametest::RuntimeTest {};

TEST_F(ScreenDebugTest, RowsAreOneFontSizeApartAndTwoPercentOfTheScreenHigh) {
    runtime->GetDevice().SetScreenSize(1080, 1920);
    for (int row : {0, 1, 2}) {
        // 2 percent of 1920 is 38.4, which becomes a whole 38; 5 percent gives 96.
        const auto info = GUIDisplay::GetGUIInfo(row, GUIDisplay::kBlue, GUISide::Left, 2);
        EXPECT_EQ(info.guiStyle.fontSize, 38);
        EXPECT_FLOAT_EQ(info.rect.y, 38.0f * static_cast<float>(row));
        EXPECT_FLOAT_EQ(info.rect.height, 38.0f);
        EXPECT_FLOAT_EQ(info.rect.width, 1080.0f);
        EXPECT_EQ(info.guiStyle.alignment, platform::TextAnchor::UpperLeft);
    }
    // A bigger font moves the rows apart but keeps their height.
    const auto big = GUIDisplay::GetGUIInfo(1, glm::vec4(1.0f), GUISide::Right, 5);
    EXPECT_EQ(big.guiStyle.fontSize, 96);
    EXPECT_FLOAT_EQ(big.rect.y, 96.0f);
    EXPECT_FLOAT_EQ(big.rect.height, 38.0f);
    EXPECT_EQ(big.guiStyle.alignment, platform::TextAnchor::UpperRight);
    // A side outside the enum is laid out like Right.
    EXPECT_EQ(GUIDisplay::GetGUIInfo(0, glm::vec4(1.0f), static_cast<GUISide>(7), 2).guiStyle.alignment,
              platform::TextAnchor::UpperRight);
}

TEST_F(ScreenDebugTest, TheFrameTimeSettlesFromZeroOnTheNewestFrames) {
    auto& fps = MakeComponent<FPSDisplay>();
    Step();
    EXPECT_NEAR(fps.deltaTime, 0.1f / 60.0f, 1e-6f) << "first frame: a tenth of the frame time";
    EXPECT_GT(1.0f / fps.deltaTime, 500.0f) << "the first rate reads very large";
    // If every frame closes a tenth of the gap, 81 frames leave about 0.02 percent of it, well
    // within the tolerance.
    for (int i = 0; i < 80; ++i) Step();
    EXPECT_NEAR(fps.deltaTime, 1.0f / 60.0f, 0.0002f);
}

TEST(FPSDisplay, TextShowsMillisecondsAndWholeFramesPerSecond) {
    EXPECT_EQ(FPSDisplay::FormatText(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::FormatText(0.1f), "100.0 ms (10 fps)");
}

}  // namespace
