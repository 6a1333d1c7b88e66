#include <gtest/gtest.h>

#include <string>

#include "GlWindow.h"
#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

using rendertest::RenderTest;
using namespace platform;

class WorldTextTest : public RenderTest {
protected:
    // A camera and a label "12" below an agent-like parent.
    void SetUp() override {
        RenderTest::SetUp();
        Load(R"({"objects":[{"name":"Cam","tag":"MainCamera","components":[{"type":"Platform.Camera"}]},
            {"name":"Agent","children":[{"name":"Label","position":[0,2,0],
              "components":[{"type":"Platform.WorldText","text":"12","size":1,"outlineWidth":0}]}]}]})");
    }
    SceneNode& Cam() { return Find("Cam").Node(); }
    SceneNode& Label() { return Get<WorldText>("Label").Node(); }
    // Every glyph quad seen through the camera: its right and up edges make
    // a counter-clockwise pair on the screen (not mirrored) and its up edge
    // points up the screen (not upside down). Square on (strict), the line
    // also runs left to right.
    void ExpectReadable(bool strict = true) {
        const auto& v = runtime->GetSubsystem<Renderer>().BuildDrawList().labels;
        ASSERT_EQ(v.size(), 12u);
        const Camera& c = Get<Camera>("Cam");
        float previousX = -1e9f;
        for (size_t q = 0; q < v.size(); q += 6) {
            const glm::vec2 corner(c.WorldToScreenPoint(v[q].position));
            const glm::vec2 right = glm::vec2(c.WorldToScreenPoint(v[q + 1].position)) - corner;
            const glm::vec2 up = glm::vec2(c.WorldToScreenPoint(v[q + 5].position)) - corner;
            EXPECT_GT(right.x * up.y - right.y * up.x, 1.0f) << "glyph " << q / 6 << " is mirrored or edge-on";
            EXPECT_GT(up.y, 0.0f) << "glyph " << q / 6 << " is upside down";
            if (!strict) continue;
            EXPECT_GT(right.x, 0.5f) << "glyph " << q / 6 << " runs right to left";
            EXPECT_GT(corner.x, previousX) << "glyphs run right to left";
            previousX = corner.x;
        }
    }
};

TEST_F(WorldTextTest, ALabelTurnedToFaceTheCameraReadsNormally) {
    struct Case {
        const char* name;
        glm::vec3 camPosition, camEuler;
    };
    const Case cases[] = {
        {"level, in front", {0, 2, -10}, {0, 0, 0}},
        {"raised, looking down", {0, 12, -10}, {45, 0, 0}},
        {"from the side", {-10, 6, 3}, {25, 100, 0}},
        {"from behind", {2, 9, 12}, {35, 190, 0}},
        {"rolled", {0, 2, -10}, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cam().SetPosition(c.camPosition);
        Cam().SetEulerAngles(c.camEuler);
        // Forward along the camera's backward direction, up the camera's up.
        Label().SetForward(-Cam().Forward(), Cam().Up());
        ExpectReadable();
        // Turned the other way (read from its back) it reads normally too.
        Label().SetForward(Cam().Forward(), Cam().Up());
        ExpectReadable();
    }
}

// A label tilted toward a raised camera, on a parent that has turned round
// while walking: its up now leans away from the camera's up.
TEST_F(WorldTextTest, ALabelTurnedRoundWithItsParentIsNotDrawnUpsideDown) {
    Cam().SetPosition({0, 12, -10});
    Cam().SetEulerAngles({50, 0, 0});
    Label().SetLocalEulerAngles({50, 0, 0});
    for (float yaw : {0.0f, 150.0f, 180.0f, 210.0f}) {
        SCOPED_TRACE(yaw);
        Find("Agent").Node().SetEulerAngles({0, yaw, 0});
        ExpectReadable(false);
    }
}

TEST_F(WorldTextTest, ALabelFacingTheCameraLiesInTheCameraPlaneWhateverItsRotation) {
    Cam().SetPosition({0, 12, -10});
    Cam().SetEulerAngles({50, 0, 0});
    Get<WorldText>("Label").SetFaceCamera(true);
    for (float yaw : {0.0f, 90.0f, 180.0f}) {
        SCOPED_TRACE(yaw);
        Find("Agent").Node().SetEulerAngles({0, yaw, 0});  // edge-on at 90 without facing
        ExpectReadable();
        for (const SpriteVertex& v : runtime->GetSubsystem<Renderer>().DrawList().labels)
            EXPECT_NEAR(glm::dot(v.position - Label().Position(), Cam().Forward()), 0.0f, 1e-4f);
    }
}

// "L" drawn large at the screen centre, facing the camera: its upright
// stroke is on the left and its foot at the bottom.
TEST_F(WorldTextTest, AWindowShowsTheGlyphsUnmirroredAndUpright) {
    rendertest::GlWindow window;
    std::string reason;
    if (!window.Open(540, 960, reason)) GTEST_SKIP() << reason;
    WorldText& t = Get<WorldText>("Label");
    t.SetText("L");
    t.SetSize(4);
    t.SetColor({0, 0, 0, 1});
    Cam().SetPosition({0, 8, -8});
    Cam().SetEulerAngles({30, 0, 0});
    Label().SetPosition(Cam().Position() + Cam().Forward() * 10.0f);
    Label().SetForward(-Cam().Forward(), Cam().Up());
    window.Gpu().DrawScene(runtime->GetSubsystem<Renderer>().BuildDrawList(), 540, 960);
    const auto pixels = window.Read();
    // Ink (dark pixels) in the four quarters of a box around the centre.
    int ink[2][2] = {};
    for (int y = 280; y < 680; ++y)
        for (int x = 70; x < 470; ++x) {
            const glm::ivec3 p = rendertest::PixelAt(pixels, 540, x, y);
            if (p.r + p.g + p.b < 150) ++ink[y < 480 ? 0 : 1][x < 270 ? 0 : 1];
        }
    const int left = ink[0][0] + ink[1][0], right = ink[0][1] + ink[1][1];
    const int top = ink[0][0] + ink[0][1], bottom = ink[1][0] + ink[1][1];
    ASSERT_GT(left + right, 500) << "no glyph drawn";
    EXPECT_GT(left, right * 2) << "the upright stroke is not on the left: mirrored";
    EXPECT_GT(bottom, top) << "the foot is not at the bottom: upside down";
    EXPECT_GT(ink[1][1], ink[0][1] * 3) << "the foot does not run right along the bottom";
}
