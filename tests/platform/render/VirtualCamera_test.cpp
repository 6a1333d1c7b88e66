/*
 * Checks how virtual cameras steer the real one: which view is live, how the main camera blends
 * between views, and how follow and look-at targets move a view. The scene starts with Wide active
 * and Close switched off; tests change activity, priority or targets, step the runtime and read
 * the main camera's position, direction and field of view. Nothing moves until a Step.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/VirtualCameraSystem.h"

using rendertest::RenderTest;
using namespace platform;

class VirtualCameraTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Load(R"({"objects":[
            {"name":"Main","tag":"MainCamera","components":[{"type":"Platform.Camera"}]},
            {"name":"Wide","position":[0,10,-10],"rotation":[45,0,0],"components":[{"type":"Platform.VirtualCamera","fieldOfView":70}]},
            {"name":"Close","active":false,"position":[5,2,0],"components":[{"type":"Platform.VirtualCamera","fieldOfView":40}]},
            {"name":"Target","position":[3,0,4]}]})");
        main = &Get<Camera>("Main");
        // Close starts inactive, so the search has to include inactive objects. It is the last
        // virtual camera in the scene, which is why back() picks it; one added after it would be
        // taken instead.
        close = &runtime->FindAllComponents<VirtualCamera>(true).back()->Owner();
        runtime->GetSubsystem<VirtualCameraSystem>().SetBlendTime(0.5f);
    }
    void StepSeconds(float s) {
        // Adds a half to round to whole frames: 0.25 s gives 15 steps and 0.35 s gives 21.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) Step();
    }
    Camera* main = nullptr;
    SceneObject* close = nullptr;
};

TEST_F(VirtualCameraTest, TheMainCameraTakesTheFirstLiveViewAtOnce) {
    Step();
    EXPECT_NEAR(glm::distance(main->Node().Position(), glm::vec3(0, 10, -10)), 0.0f, 1e-4f);
    EXPECT_NEAR(main->FieldOfView(), 70.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(main->Node().Forward(), Find("Wide").Node().Forward()), 1.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, ActivatingAnotherViewBlendsToItOverTheBlendTime) {
    // Makes Wide the live view first. The first view is taken at once, so without this step there
    // would be nothing to blend from.
    Step();
    close->SetActive(true);
    // Half of the 0.5 s blend. The checks ask only that the camera is clear of both ends, so they
    // do not depend on the shape of the curve.
    StepSeconds(0.25f);
    const glm::vec3 mid = main->Node().Position();
    EXPECT_GT(glm::distance(mid, glm::vec3(0, 10, -10)), 1.0f);
    EXPECT_GT(glm::distance(mid, glm::vec3(5, 2, 0)), 1.0f);
    EXPECT_GT(main->FieldOfView(), 40.0f);
    EXPECT_LT(main->FieldOfView(), 70.0f);
    // Brings the total to 36 frames, past the 30 the blend lasts.
    StepSeconds(0.35f);
    EXPECT_NEAR(glm::distance(main->Node().Position(), glm::vec3(5, 2, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(main->FieldOfView(), 40.0f, 1e-4f);
    // Switching the close view off hands back to the wide one.
    close->SetActive(false);
    StepSeconds(0.6f);
    EXPECT_NEAR(glm::distance(main->Node().Position(), glm::vec3(0, 10, -10)), 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, HigherPriorityWinsOverTheMostRecentView) {
    Get<VirtualCamera>("Wide").SetPriority(20);
    // Close is now the most recent view, so only the priority can keep Wide live.
    close->SetActive(true);
    Step();
    EXPECT_EQ(runtime->GetSubsystem<VirtualCameraSystem>().Live(), &Get<VirtualCamera>("Wide"));
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsDriveTheView) {
    VirtualCamera& wide = Get<VirtualCamera>("Wide");
    SceneObject& target = Find("Target");
    wide.SetFollow(&target);
    wide.SetFollowOffset({0, 6, -8});
    wide.SetLookAt(&target);
    Step();
    // Target plus offset: (3, 0, 4) + (0, 6, -8). After the move below, one step suffices to reach
    // (-2, 6, -7), so following adds no lag.
    EXPECT_NEAR(glm::distance(main->Node().Position(), glm::vec3(3, 6, -4)), 0.0f, 1e-4f);
    target.Node().SetPosition({-2, 0, 1});
    Step();
    EXPECT_NEAR(glm::distance(main->Node().Position(), glm::vec3(-2, 6, -7)), 0.0f, 1e-4f);
    const glm::vec3 toTarget = glm::normalize(glm::vec3(-2, 0, 1) - main->Node().Position());
    EXPECT_NEAR(glm::dot(main->Node().Forward(), toTarget), 1.0f, 1e-4f);
    // A destroyed target is simply no target.
    runtime->Destroy(target);
    Step();
    Step();
    EXPECT_EQ(wide.Follow(), nullptr);
}
