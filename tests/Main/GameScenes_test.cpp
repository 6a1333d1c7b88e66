/*
 * Checks that GameScenes replaces the active scene both by loading the main scene and by reloading
 * the current one, with a frame stepped after each call so that the change can take effect.
 */
#include "Main/GameScenes.h"

#include <gtest/gtest.h>

#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"

namespace {

class GameScenesTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        // The objects in env go before the base fixture tears down what they run on. The input
        // switch is static and would carry over into the next test.
        env.reset();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
};

TEST_F(GameScenesTest, TheMainSceneLoadsByNameAtTheEndOfTheFrame) {
    env->LoadObjects(R"({"name": "Before"})");
    GameScenes::LoadMainScene();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Test") << "not before the frame ends";
    Step();
    EXPECT_EQ(runtime->ActiveScene()->Name(), GameScenes::s_MainScene);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

// The flag is handed to ReloadScene, so one test body covers both ways of loading.
class GameScenesReload : public GameScenesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GameScenesReload, LoadsTheActiveSceneAgainAsANewCopy) {
    runtime->LoadSceneNow("Main");
    Step();
    // A Ref compares equal to null once its object is destroyed; a plain pointer would be left
    // dangling and could not show it.
    platform::Ref<platform::SceneObject> old(runtime->FindObjectByName("Levels Manager"));
    ASSERT_NE(old, nullptr);
    GameScenes::ReloadScene(GetParam());
    Step();
    EXPECT_EQ(old, nullptr);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Main");
    // An object with the same name exists again, while the old reference is dead: a new copy, not
    // the old object kept.
    EXPECT_NE(runtime->FindObjectByName("Levels Manager"), nullptr);
}

// Names the cases in the test report: false is AtOnce, true is Async.
INSTANTIATE_TEST_SUITE_P(Scenes, GameScenesReload, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Async") : std::string("AtOnce"); });

}  // namespace
