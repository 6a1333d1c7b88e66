/*
 * Tests the immediate-mode GUI, whose calls count only while a GUI pass is running. GuiProbe is a
 * component that forwards OnGui to a function set by the test, so a test can put its own calls
 * inside the pass that Step runs. Clicks are driven by queued pointer events, and drawing is
 * checked on the vertices ImGui holds after the step.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>
#include <vector>

#include "../RenderFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/gui/GuiSystem.h"
#include "platform/render/gui/ScreenGui.h"

using rendertest::RenderTest;
using namespace platform;

namespace guitest {

// Runs a test-supplied function in each GUI pass.
class GuiProbe : public Behaviour {
public:
    static void Describe(TypeBuilder<GuiProbe>&) {}
    void OnGui() override {
        // The function is empty until a test sets it, and calling an empty std::function would
        // throw.
        if (draw) draw();
    }
    std::function<void()> draw;
};

}  // namespace guitest

PLATFORM_REGISTER_COMPONENT(guitest::GuiProbe, "GuiTest.GuiProbe")

class ScreenGuiTest : public RenderTest {
protected:
    guitest::GuiProbe& Probe() {
        Load(R"({"objects":[{"name":"Probe","components":[{"type":"GuiTest.GuiProbe"}]}]})");
        return Get<guitest::GuiProbe>("Probe");
    }
    // GUI rows go down from the top; the pointer's y goes up from the bottom.
    static glm::vec2 ToPointer(float x, float yDown) { return {x, 960.0f - yDown}; }
};

TEST_F(ScreenGuiTest, AButtonAnswersTrueOnlyInThePassOfItsClick) {
    auto& probe = Probe();
    std::vector<uint64_t> clickedIn;
    probe.draw = [&] {
        // Covers x 10 to 110 and y 10 to 60, counted from the top. The press at (50, 30) becomes
        // (50, 930) for the pointer.
        if (ScreenGui::Button({10, 10, 100, 50}, "OK")) clickedIn.push_back(runtime->GetTime().FrameCount());
    };
    Step();
    Press(ToPointer(50, 30));
    Step();
    Step();  // held
    // Read before the step that handles the release, so the click is due in the frame numbered one
    // higher.
    const uint64_t releaseFrame = runtime->GetTime().FrameCount() + 1;
    Release(ToPointer(60, 40));
    Step();
    Step();
    Step();
    // Compares the whole list, so a click reported during the press, while held or twice would
    // fail as well.
    EXPECT_EQ(clickedIn, std::vector<uint64_t>{releaseFrame});

    // Pressed inside and released outside: no click.
    Press(ToPointer(50, 30));
    Step();
    Release(ToPointer(300, 300));
    Step();
    EXPECT_EQ(clickedIn.size(), 1u);
}

TEST_F(ScreenGuiTest, OutsideTheGuiPassNothingIsDrawnOrClicked) {
    Probe();
    Step();
    EXPECT_FALSE(ScreenGui::InPass());
    // The rectangle fills the screen, so the answer cannot be false merely for lack of the pointer
    // over it.
    EXPECT_FALSE(ScreenGui::Button({0, 0, 540, 960}, "everywhere"));
}

TEST_F(ScreenGuiTest, ALabelStyleSetsWhereAndHowLargeTheTextIs) {
    auto& probe = Probe();
    TextStyle style;
    style.alignment = TextAnchor::UpperRight;
    style.fontSize = 38;
    style.textColor = {0, 0, 1, 1};
    probe.draw = [&] { ScreenGui::Label({0, 38, 540, 38}, "Row one", style); };
    Step();
    // The pass's vertices: right-aligned in the row, one font size tall, blue.
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool blue = true;
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
            minX = std::min(minX, v.pos.x);
            maxX = std::max(maxX, v.pos.x);
            minY = std::min(minY, v.pos.y);
            maxY = std::max(maxY, v.pos.y);
            blue = blue && v.col == IM_COL32(0, 0, 255, 255);
        }
    // The row spans x 0 to 540 and y 38 to 76. The text has to end near the right edge and start
    // beyond 300, which left-aligned or centred text would not do.
    EXPECT_NEAR(maxX, 540.0f, 6.0f);
    EXPECT_GT(minX, 300.0f);
    EXPECT_GE(minY, 38.0f);
    EXPECT_LE(maxY, 76.0f);
    EXPECT_GT(maxY - minY, 38.0f * 0.5f);
    EXPECT_TRUE(blue);
}

TEST_F(ScreenGuiTest, SharedStylesAreSharedByTheWholePass) {
    Probe();
    // Set outside a pass and read back through GuiSystem: both ways lead to the same styles.
    ScreenGui::Styles().label.fontSize = 35;
    ScreenGui::Styles().button.fontSize = 35;
    EXPECT_EQ(runtime->GetSubsystem<GuiSystem>().Styles().label.fontSize, 35);
    // The box the text takes within 200 by 100: one font size high and centred on (100, 50).
    const GuiRect r = ScreenGui::TextRect({0, 0, 200, 100}, "X", ScreenGui::Styles().button);
    EXPECT_NEAR(r.height, 35.0f, 1.0f);
    EXPECT_NEAR(r.x + r.width / 2, 100.0f, 1.0f);  // middle-centre by default
    EXPECT_NEAR(r.y + r.height / 2, 50.0f, 1.0f);
}
