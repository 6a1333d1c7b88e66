/*
 * Loads a canvas and a joystick from JSON, feeds pointer actions one frame at a time, and checks
 * the direction vector and where the base and knob stand on screen. A test calls Build first,
 * which also runs a frame, and then Pointer for each action, so results can be read as soon as it
 * returns. The vector is read through a static function and so is not tied to one fixture; tests
 * that press also release before they end.
 */
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "joystick/ControllerJoystick.h"
#include "platform/render/ui/UiRect.h"

using joystick::ControllerJoystick;

namespace {

// A canvas with the base and, under it, the knob; the joystick on its own object.
class JoystickTest : public gametest::RuntimeTest {
protected:
    // Splices the arguments into the scene text; std::to_string gives plain decimals, so 10.0f
    // becomes 10.000000, which is valid JSON. The screen size is set before the objects load, so
    // the first frame already lays out the canvas for it. The joystick finds its base, knob and
    // scaler through the ids, which must match the "ref" entries. Out of range maxLength values
    // make the load throw.
    void Build(int width, int height, glm::vec2 reference, float match, float maxLength) {
        runtime->GetDevice().SetScreenSize(width, height);
        env->LoadObjects(R"(
          {"id": "canvas", "name": "Canvas", "components": [
            {"type": "Platform.UiCanvas"},
            {"type": "Platform.UiScaler", "referenceResolution": [)" +
                         std::to_string(reference.x) + "," + std::to_string(reference.y) + R"(], "match": )" +
                         std::to_string(match) + R"(},
            {"type": "Platform.UiRect"}],
           "children": [
            {"id": "back", "name": "Back", "active": false, "components": [
              {"type": "Platform.UiRect", "size": [200, 200]}, {"type": "Platform.UiImage"}],
             "children": [
              {"id": "front", "name": "Front", "components": [
                {"type": "Platform.UiRect", "size": [80, 80]}, {"type": "Platform.UiImage"}]}]}]},
          {"name": "Joystick", "components": [{"type": "joystick.ControllerJoystick",
            "_maxLenght": )" + std::to_string(maxLength) + R"(,
            "_back": {"ref": "back", "component": "Platform.UiRect"},
            "_front": {"ref": "front", "component": "Platform.UiRect"},
            "_scaler": {"ref": "canvas", "component": "Platform.UiScaler"}}]}
        )");
        Step();
    }
    // Queues one action and runs the frame that consumes it. Queuing two actions before a step
    // would hide the state between them, which the tests check.
    void Pointer(platform::PointerAction a, glm::vec2 p) {
        runtime->GetPointer().Queue({a, p});
        Step();
    }
    // The name is a path below the canvas, such as "Back/Front". The node and its UiRect must
    // exist, since both are dereferenced directly.
    platform::UiRect& Rect(const std::string& name) {
        auto& canvas = env->Root("Canvas");
        platform::SceneNode* n = canvas.Node().Find(name);
        return *n->Owner().FindComponent<platform::UiRect>();
    }
    // Subtracting the base's position cancels the place of the press, leaving just the knob's
    // travel in screen pixels.
    glm::vec2 KnobOffset() { return Rect("Back/Front").ScreenPosition() - Rect("Back").ScreenPosition(); }
};

// The vector is the drag divided by the maximum of 10 and limited to length 1. Screen x goes to x
// and screen y to z, while y stays 0.
TEST_F(JoystickTest, TheVectorIsTheDragOverTheMaximumOnTheGroundPlane) {
    Build(540, 960, {1080, 1920}, 1.0f, 10.0f);
    struct Case {
        glm::vec2 drag;
        glm::vec3 expected;
    };
    // The last row is far beyond the maximum: (300, 400) has length 500, so the direction is
    // 300/500 = 0.6 and 400/500 = 0.8. Limiting each axis on its own would give (1, 1) instead.
    const Case cases[] = {
        {{5, 0}, {0.5f, 0, 0}},       // half way right
        {{0, 30}, {0, 0, 1}},         // beyond the maximum: length 1 up
        {{-6, -8}, {-0.6f, 0, -0.8f}},  // exactly the maximum, diagonal
        {{0, 0}, {0, 0, 0}},          // the dead centre
        {{300, 400}, {0.6f, 0, 0.8f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.drag.x << "," << k.drag.y);
        const glm::vec2 press(200, 300);
        Pointer(platform::PointerAction::Press, press);
        EXPECT_EQ(ControllerJoystick::vector(), glm::vec3(0.0f)) << "the press frame only places the base";
        Pointer(platform::PointerAction::Move, press + k.drag);
        const glm::vec3 v = ControllerJoystick::vector();
        EXPECT_NEAR(v.x, k.expected.x, 1e-5f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_NEAR(v.z, k.expected.z, 1e-5f);
        EXPECT_LE(glm::length(v), 1.0f + 1e-6f);
        // The release comes at the dragged position, not the press point, so a zero vector
        // afterwards must come from the release itself.
        Pointer(platform::PointerAction::Release, press + k.drag);
        EXPECT_EQ(ControllerJoystick::vector(), glm::vec3(0.0f)) << "released in this frame";
    }
}

// The base starts inactive in the scene, so its visibility can come only from the press. Pointer
// and rect positions share one pixel space, which lets them be compared directly.
TEST_F(JoystickTest, APressShowsTheBaseUnderThePointerAndAReleaseHidesIt) {
    Build(540, 960, {1080, 1920}, 1.0f, 10.0f);
    EXPECT_FALSE(env->Root("Canvas").Node().Find("Back")->Owner().IsActiveSelf());
    Pointer(platform::PointerAction::Press, {123, 456});
    EXPECT_TRUE(env->Root("Canvas").Node().Find("Back")->Owner().IsActiveSelf());
    const glm::vec2 at = Rect("Back").ScreenPosition();
    EXPECT_NEAR(at.x, 123, 1e-3f);
    EXPECT_NEAR(at.y, 456, 1e-3f);
    Pointer(platform::PointerAction::Release, {123, 456});
    EXPECT_FALSE(env->Root("Canvas").Node().Find("Back")->Owner().IsActiveSelf());
}

// The knob moves by the clamped drag times screen height over the canvas's
// reference length, so it stays inside that radius whatever the window.
TEST_F(JoystickTest, TheKnobStaysWithinItsRadiusAtAnyWindowSize) {
    struct Case {
        int width, height;
        glm::vec2 reference;
        float match;
        float scale;  // expected knob pixels per pointer pixel
    };
    // The reference length blends width and height by match: 0 gives 1080, 1 gives 1920, and 0.5
    // gives 1500. The scale is the screen height over that length, even when match picks the
    // width: 720/1080 in the third row, 2000/1500 in the last.
    const Case cases[] = {
        {540, 960, {1080, 1920}, 1.0f, 0.5f},  // half of the drag
        {1080, 1920, {1080, 1920}, 1.0f, 1.0f},
        {1280, 720, {1080, 1920}, 0.0f, 720.0f / 1080.0f},
        {300, 2000, {1080, 1920}, 0.5f, 2000.0f / 1500.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << "x" << k.height << " match " << k.match);
        Build(k.width, k.height, k.reference, k.match, 40.0f);
        const glm::vec2 press(k.width * 0.5f, k.height * 0.5f);
        Pointer(platform::PointerAction::Press, press);
        // A drag of 20 is under the maximum of 40, so only the scale acts: at 540x960 the knob
        // moves 10 pixels.
        Pointer(platform::PointerAction::Move, press + glm::vec2(20, 0));
        EXPECT_NEAR(KnobOffset().x, 20 * k.scale, 1e-2f);
        // This drag is about 1030 long and is cut to 40 before scaling, so at 1280x720 the knob
        // stops about 26.7 pixels out.
        Pointer(platform::PointerAction::Move, press + glm::vec2(-500, 900));
        EXPECT_LE(glm::length(KnobOffset()), 40 * k.scale + 1e-2f);
        EXPECT_NEAR(glm::length(KnobOffset()), 40 * k.scale, 1e-2f);
        Pointer(platform::PointerAction::Release, press);
    }
}

// The maximum divides the drag, so zero can't work and a negative value would turn the direction
// round. The error must name the field exactly as the JSON key spells it.
TEST_F(JoystickTest, AFullDeflectionOutsideItsRangeIsRefusedAtLoadNamingTheField) {
    for (float bad : {0.0f, -5.0f, 20000.0f}) {
        try {
            Build(540, 960, {1080, 1920}, 1.0f, bad);
            ADD_FAILURE() << bad;
        } catch (const platform::DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find("_maxLenght"), std::string::npos) << e.what();
        }
    }
}

TEST_F(JoystickTest, ItPlaysWhileTheGameInputSwitchIsOff) {
    Build(540, 960, {1080, 1920}, 1.0f, 10.0f);
    // The switch is static and outlives this test, so its value is kept and put back. The check in
    // between is an EXPECT, which carries on after a mismatch and so still reaches the restore.
    const bool was = Engine::Input::ControllerInputs::s_EnableInputs;
    Engine::Input::ControllerInputs::s_EnableInputs = false;
    Pointer(platform::PointerAction::Press, {100, 100});
    Pointer(platform::PointerAction::Move, {110, 100});
    EXPECT_EQ(ControllerJoystick::vector(), glm::vec3(1, 0, 0));
    Pointer(platform::PointerAction::Release, {110, 100});
    Engine::Input::ControllerInputs::s_EnableInputs = was;
}

}  // namespace
