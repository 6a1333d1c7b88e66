/*
 * Drives the Sandbox scene headless, with a scripted pointer and fixed steps of 1/60 s. SetUp
 * loads the scene and steps it twice, so each test starts on a scene that has already run; taps
 * then go in through the pointer queue, and the tests read the outcome from components.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ui/UiText.h"
#include "support/TestRuntime.h"

#include "Examples/SandboxClickMover.h"

using namespace platform;
using Examples::SandboxClickMover;

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<testsupport::TestRuntime>(HUBRUSH_SOURCE_ASSETS);
        runtime = &env->Get();
        // Subscribed before the scene loads, so that errors logged during loading are collected
        // too.
        runtime->GetLog().Subscribe([this](const LogMessage& m) {
            if (m.level >= LogLevel::Error) errors.push_back(m.text);
        });
        runtime->LoadSceneNow("Sandbox");
        Steps(2);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime->Step(1.0f / 60.0f);
    }
    // Press and release each get a step of their own, so the scene sees the pointer down for one
    // frame.
    void Tap(glm::vec2 p) {
        runtime->GetPointer().Queue({PointerAction::Press, p});
        Steps(1);
        runtime->GetPointer().Queue({PointerAction::Release, p});
        Steps(1);
    }
    std::unique_ptr<testsupport::TestRuntime> env;
    Runtime* runtime = nullptr;
    std::vector<std::string> errors;
};

TEST_F(SandboxTest, TheSceneLoadsCleanAndDrawsSomething) {
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_NE(Camera::Main(), nullptr);
    EXPECT_GT(runtime->GetSubsystem<Renderer>().Stats().meshInstances, 10);
}

TEST_F(SandboxTest, AgentsWalkToTheTappedGroundPoint) {
    const glm::vec3 goal(3.0f, 0.0f, -1.0f);
    const glm::vec3 screen = Camera::Main()->WorldToScreenPoint(goal);
    auto agents = runtime->FindAllComponents<NavAgent>();
    ASSERT_FALSE(agents.empty());
    const float before = glm::distance(agents[0]->Node().Position(), goal);
    Tap(glm::vec2(screen));
    EXPECT_EQ(runtime->FindFirstComponent<SandboxClickMover>()->Moves(), 1);
    Steps(240);
    // After 4 s the limit scales with the start: 2 units away allows 0.5, 8 units away allows 1.0.
    EXPECT_LT(glm::distance(agents[0]->Node().Position(), goal), std::min(1.0f, before / 4.0f));
}

TEST_F(SandboxTest, TheButtonCountsClicksOnTheLabelAndDoesNotMoveTheAgents) {
    // Bottom centre, inside the button.
    Tap({270.0f, 100.0f});
    Tap({270.0f, 100.0f});
    EXPECT_EQ(runtime->FindObjectByName("Clicks Label")->FindComponent<UiText>()->Text(), "Clicks: 2");
    EXPECT_EQ(runtime->FindFirstComponent<SandboxClickMover>()->Moves(), 0);
}
