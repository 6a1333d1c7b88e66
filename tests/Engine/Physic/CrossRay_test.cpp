/*
 * Casts a ray from a camera through a screen point onto a plane and checks where it crosses, when
 * it misses and what a miss leaves behind. Camera() loads a scene with one camera and poses it;
 * the tests then build a CrossRay for an axis and an offset, throw it at the screen centre and
 * read the result.
 */
#include <gtest/gtest.h>

#include "Engine/Physic/CrossRay.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Exceptions.h"

using namespace Engine::Physic;

class CrossRayTest : public gametest::RuntimeTest {
protected:
    platform::Ref<platform::Camera> Camera(glm::vec3 position, glm::vec3 euler) {
        runtime->LoadSceneFromJson("Cross", R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]}]})");
        auto* c = runtime->FindObjectByName("Cam")->FindComponent<platform::Camera>();
        c->Node().SetPosition(position);
        c->Node().SetEulerAngles(euler);
        return platform::Ref<platform::Camera>(c);
    }
    // The expected numbers rely on this being the middle of the screen, where the ray runs
    // straight along the view direction.
    const glm::vec3 kCentre{270, 480, 0};
};

TEST_F(CrossRayTest, TheGroundPlaneIsCrossedUnderTheScreenCentre) {
    CrossRay ray(Camera({0, 10, -10}, {45, 0, 0}), NormalAxis::Horizontal, 2.0f);
    ray.ThrowRaycast(kCentre);
    ASSERT_TRUE(ray.isReached());
    EXPECT_NEAR(ray.point().y, 2.0f, 1e-3f);
    EXPECT_NEAR(ray.point().z, -2.0f, 1e-2f);  // 8 down at 45 degrees
}

TEST_F(CrossRayTest, TheVerticalPlaneLiesAtMinusOffset) {
    // An offset of 5 puts this plane at z = -5, whereas on the horizontal axis an offset of 2
    // means y = +2.
    CrossRay ray(Camera({0, 1, -20}, {0, 0, 0}), NormalAxis::Vertical, 5.0f);
    glm::vec3 p;
    ASSERT_TRUE(ray.ThrowRaycast(kCentre, p));
    EXPECT_NEAR(p.z, -5.0f, 1e-3f);
    EXPECT_EQ(p, ray.point());
}

TEST_F(CrossRayTest, AParallelRayOrAPlaneBehindIsNotReached) {
    struct Case {
        glm::vec3 position, euler;
        NormalAxis axis;
    };
    // For the level cameras the downward part of the ray should be 0, but rotating by 42 or 105
    // degrees may leave a tiny rest. That must not count as a crossing very far away.
    const Case cases[] = {
        {{0, 5, 0}, {-30, 0, 0}, NormalAxis::Horizontal},  // looking up, ground below
        {{4, 5, -3}, {0, 42, 0}, NormalAxis::Horizontal},    // raised and level: the horizon is never crossed
        {{4, 10, -3}, {0, 105, 0}, NormalAxis::Horizontal},
        {{0, 0, 0}, {0, 90, 0}, NormalAxis::Vertical},     // looking along +X, plane z = 0 edge-on
        {{0, 0, 10}, {0, 0, 0}, NormalAxis::Vertical},     // plane z = 0 behind
        {{0, 10, -10}, {45, 0, 0}, static_cast<NormalAxis>(2)},  // no such axis: no plane to reach
    };
    for (const Case& c : cases) {
        CrossRay ray(Camera(c.position, c.euler), c.axis, 0.0f);
        ray.ThrowRaycast(kCentre);
        EXPECT_FALSE(ray.isReached()) << c.euler.x << "," << c.euler.y;
    }
}

TEST_F(CrossRayTest, AMissWritesZeroAndKeepsTheLastPoint) {
    auto cam = Camera({0, 10, -10}, {45, 0, 0});
    CrossRay ray(cam, NormalAxis::Horizontal, 0.0f);
    ray.ThrowRaycast(kCentre);
    const glm::vec3 hit = ray.point();
    cam->Node().SetEulerAngles({-45, 0, 0});
    // The 7 makes it visible that a miss overwrites the out value with zero, while point() keeps
    // the earlier hit.
    glm::vec3 out(7.0f);
    EXPECT_FALSE(ray.ThrowRaycast(kCentre, out));
    EXPECT_EQ(out, glm::vec3(0.0f));
    EXPECT_EQ(ray.point(), hit);
    EXPECT_FALSE(ray.isReached());
}

TEST_F(CrossRayTest, NoCameraIsAnArgumentNullError) {
    EXPECT_THROW(CrossRay(nullptr, NormalAxis::Horizontal, 0.0f), platform::ArgumentNullException);
}
