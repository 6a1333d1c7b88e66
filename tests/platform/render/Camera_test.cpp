/*
 * Checks the camera's conversions between screen and world space, and how the main camera is
 * chosen. The geometry tests load a one-camera scene through the fixture, pose its node, then
 * compare rays and points with values worked out by hand. They take (270, 480) as the screen
 * centre and 960 as the top edge, with a 60-degree vertical view. The last test loads two cameras
 * and switches them off one by one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "RenderFixture.h"
#include "platform/render/Camera.h"

using rendertest::RenderTest;
using namespace platform;

class CameraTest : public RenderTest {
protected:
    // Loads a new scene on each call, so use the reference from the latest call. Angles are in
    // degrees.
    Camera& MakeCamera(glm::vec3 position, glm::vec3 eulerDegrees) {
        Load(R"({"objects":[{"name":"Cam","tag":"MainCamera","components":[{"type":"Platform.Camera","fieldOfView":60}]}]})");
        Camera& c = Get<Camera>("Cam");
        c.Node().SetPosition(position);
        c.Node().SetEulerAngles(eulerDegrees);
        return c;
    }
};

TEST_F(CameraTest, TheScreenCentreRayRunsAlongTheCameraForward) {
    Camera& c = MakeCamera({1, 2, 3}, {30, 45, 0});
    const Ray r = c.ScreenPointToRay({270, 480, 0});
    // For unit vectors a dot product of 1 means the same direction.
    EXPECT_NEAR(glm::dot(r.direction, c.Node().Forward()), 1.0f, 1e-4f);
    // Origin on the near plane.
    EXPECT_NEAR(glm::dot(r.origin - c.Node().Position(), c.Node().Forward()), c.NearClip(), 1e-3f);
}

TEST_F(CameraTest, ALevelCameraCastsAnExactlyLevelCentreRay) {
    // Raised cameras turned about the vertical only: the centre ray must not
    // dip by rounding, or a ground cast finds a crossing at the horizon.
    for (float height : {1.5f, 10.0f, 37.0f})
        for (float yaw : {0.0f, 17.0f, 45.0f, 90.0f, 133.0f, 200.0f, 311.0f}) {
            SCOPED_TRACE(::testing::Message() << "height " << height << " yaw " << yaw);
            Camera& c = MakeCamera({3, height, -7}, {0, yaw, 0});
            const Ray r = c.ScreenPointToRay({270, 480, 0});
            // Exact equality is intended here: a tolerance would let through the tiny dip this
            // test guards against.
            EXPECT_EQ(r.direction.y, 0.0f);
            EXPECT_EQ(r.origin.y, height);
            // Rays through the top and bottom edges climb and dip by half the view.
            EXPECT_NEAR(glm::degrees(std::asin(c.ScreenPointToRay({270, 960, 0}).direction.y)), 30.0f, 1e-3f);
            // The arcsine of y is the elevation only because the direction has unit length: y =
            // -0.5 gives -30 degrees.
            EXPECT_NEAR(glm::degrees(std::asin(c.ScreenPointToRay({270, 0, 0}).direction.y)), -30.0f, 1e-3f);
        }
}

TEST_F(CameraTest, WorldToScreenAndBackMeetAtTheSamePoint) {
    Camera& c = MakeCamera({0, 10, -10}, {45, 0, 0});
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1, 2}, {-4, 0, 6}};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = c.WorldToScreenPoint(p);
        // The z in s carries the depth, without which the point along the ray would be
        // undetermined.
        const glm::vec3 back = c.ScreenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
        // A ray through the screen point passes through the world point.
        const Ray r = c.ScreenPointToRay(s);
        const glm::vec3 toP = p - r.origin;
        // With a unit direction, the length of the cross product is the distance from the point to
        // the ray's line.
        EXPECT_NEAR(glm::length(glm::cross(toP, r.direction)), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, ScreenPointsHaveTheOriginBottomLeftAndDepthInFront) {
    Camera& c = MakeCamera({0, 0, 0}, {0, 0, 0});
    const glm::vec3 right = c.WorldToScreenPoint({1, 0, 5});
    const glm::vec3 up = c.WorldToScreenPoint({0, 1, 5});
    // At depth 5 half the view is 5 * tan 30 = 2.89 units for 480 pixels, so one unit moves the
    // point about 166 pixels, to x = 436.
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-2f);
    EXPECT_GT(up.y, 480.0f);
    EXPECT_NEAR(up.z, 5.0f, 1e-4f);
    // Depth is signed, so a negative z tells a point behind the camera.
    EXPECT_LT(c.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, MainPrefersTheTaggedCamera) {
    Load(R"({"objects":[{"name":"A","components":[{"type":"Platform.Camera"}]},
                        {"name":"B","tag":"MainCamera","components":[{"type":"Platform.Camera"}]}]})");
    EXPECT_EQ(Camera::Main(), &Get<Camera>("B"));
    Find("B").SetActive(false);
    // With the tagged camera inactive, an active untagged one is used instead.
    EXPECT_EQ(Camera::Main(), &Get<Camera>("A"));
    Find("A").SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}
