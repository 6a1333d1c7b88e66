// The example scenes as a player meets them: each loads and runs, and its
// buttons, drags and joystick do what the scene shows.

#include <algorithm>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "Engine/Camera/IVirtualCamerasManager.h"
#include "Engine/Coin/ICoinsData.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Engine/Store/IStore.h"
#include "Engine/Senser/SenserInfo.h"
#include "Examples/AddCoinsExample.h"
#include "Main/GameManager.h"
#include "example1/Player.h"
#include "example1/WanderingEnemy.h"
#include "example2/Player.h"
#include "example2/SubCharacter.h"
#include "joystick/ControllerJoystick.h"
#include "platform/animation/Animator.h"
#include "platform/core/SceneCatalog.h"
#include "platform/navigation/NavAgent.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/ui/UiRect.h"

using Engine::DI::DIContainer;

namespace {

// Drives the example scenes by pointer input, one frame per event, and sorts the log into errors
// and information lines that the tests check afterwards.
class ExampleSceneTest : public gametest::RuntimeTest {
protected:
    // The base SetUp must come first, because the subscription below needs the runtime to exist.
    void SetUp() override {
        RuntimeTest::SetUp();
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Error) errors.push_back(m.text);
            if (m.level == platform::LogLevel::Information) infos.push_back(m.text);
        });
    }
    void TearDown() override {
        // The flag is static and outlives the runtime, so a test that started a game would
        // otherwise leave input enabled for the next one.
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
    // The extra frame lets the new scene's objects run once before a test looks at them.
    void Open(const std::string& scene) {
        runtime->LoadSceneNow(scene);
        Step();
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Throwing on a missing name lets callers use the reference without a check; the test
    // framework reports the exception as a failure that names the object. The reference is good
    // only while the object lives, so look it up again after a scene change.
    platform::SceneObject& Find(const std::string& name) {
        platform::SceneObject* o = runtime->FindObjectByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // A tap in the middle of a UI element.
    void Tap(const std::string& element) {
        const glm::vec2 at = Find(element).FindComponent<platform::UiRect>()->Screen().Center();
        // The centre is worked out once before the press, so both events land on the same point
        // even if the element moves in between.
        Pointer(platform::PointerAction::Press, at);
        Pointer(platform::PointerAction::Release, at);
    }
    // Each event is queued alone and followed by a frame, so a press, a move and a release are
    // never handled together.
    void Pointer(platform::PointerAction a, glm::vec2 at) {
        runtime->GetPointer().Queue({a, at});
        Step();
    }
    // Drags from one screen point to another in steps, holding at the end.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        // From (270, 300) to (270, 500) in 10 steps, the moves arrive at y 320, 340 and so on up
        // to 500. The pointer stays down at the end, so a caller that needs the release sends it.
        Pointer(platform::PointerAction::Press, from);
        for (int i = 1; i <= steps; ++i)
            Pointer(platform::PointerAction::Move, from + (to - from) * (static_cast<float>(i) / steps));
    }
    // The point is projected through the main camera as it stands now, so it goes stale once the
    // view moves.
    glm::vec2 ScreenOf(const std::string& object) { return ScreenOf(Find(object).Node().Position()); }
    static glm::vec2 ScreenOf(const glm::vec3& world) {
        const glm::vec3 p = platform::Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Counts lines that match exactly. The list is not cleared when a scene opens, so the count
    // covers the whole test.
    int Count(const std::string& line) const { return static_cast<int>(std::count(infos.begin(), infos.end(), line)); }
    // Touches the player with an enemy until it dies, two touches at most
    // (its hit points are two hits); the enemy is held still meanwhile.
    void TouchTwice(platform::SceneObject& player, platform::SceneObject& enemyObject) {
        // The Ref compares equal to null once the object is destroyed, which is how the loop
        // notices the kill. The plain reference must not be used after that.
        platform::Ref<platform::SceneObject> enemy(&enemyObject);
        for (int i = 0; i < 2 && enemy != nullptr; ++i) {
            // At 0.8 units the two bodies touch, and three frames let the hit register. Moving the
            // enemy 6 units away ends the contact, so the second round counts as a new touch.
            enemy->Node().SetPosition(player.Node().Position() + glm::vec3(0.8f, 0, 0));
            Run(3);
            if (enemy == nullptr) break;
            enemy->Node().SetPosition(player.Node().Position() + glm::vec3(6, 0, 0));
            Run(3);
        }
    }

    std::vector<std::string> errors;
    std::vector<std::string> infos;
};

TEST_F(ExampleSceneTest, EveryExampleSceneLoadsAndRuns300FramesWithoutAnError) {
    // The scene names come from the project's build order, so a scene added there is covered
    // without changing this test.
    const auto order = platform::SceneCatalog::BuildOrder(runtime->Options().assetRoot);
    ASSERT_GE(order.size(), 7u);
    for (const std::string& scene : order) {
        SCOPED_TRACE(scene);
        // Both lists are emptied for each scene, so that a failure is reported under the scene
        // that caused it.
        exceptions.clear();
        errors.clear();
        Open(scene);
        Run(300);
        EXPECT_EQ(runtime->ActiveScene()->Name(), scene);
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(exceptions.empty()) << exceptions.front();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

TEST_F(ExampleSceneTest, TheListOpensAnExampleAndItsButtonComesBack) {
    Open("ExampleScenes");
    Tap("OpenExampleCoinsStore");
    Step();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "ExampleCoinsStore");
    Tap("ScenesButton");
    Step();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "ExampleScenes");
}

TEST_F(ExampleSceneTest, StartMovesToTheStartViewAndDraggingOntoRedLosesWithTheLoseView) {
    Open("ExampleCameras");
    auto* views = DIContainer::GetAsSingle<Engine::Camera::IVirtualCamerasManager>();
    ASSERT_NE(views, nullptr);
    EXPECT_EQ(views->GetCurrentCameraView()->tag(), "Default");
    Tap("StartButton");
    EXPECT_TRUE(GameManager::IsPlaying());
    EXPECT_EQ(views->GetCurrentCameraView()->tag(), "OnStart");
    Run(60);  // the blend to the start view
    // Both ends of the drag are projected after the blend; taken earlier, they would be screen
    // points of the old view.
    Drag(ScreenOf(glm::vec3(0, 0.5f, 0)), ScreenOf("Lost Point"), 20);
    EXPECT_TRUE(GameManager::IsFailed());
    EXPECT_EQ(views->GetCurrentCameraView()->tag(), "Lose");
    // Views are switched through their objects: the chosen camera's object is active and the one
    // it replaces is not.
    EXPECT_TRUE(Find("vLose").IsActiveSelf());
    EXPECT_FALSE(views->FindCameraView("OnStart")->virtualCamera()->Owner().IsActiveSelf());
    Pointer(platform::PointerAction::Release, ScreenOf("Lost Point"));
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(ExampleSceneTest, TheCamerasSceneExecutesItsListenerOnceAndLogsTheBoxUnderAPress) {
    Open("ExampleCameras");
    Tap("ExecuteButton");
    EXPECT_EQ(Count("Is Executed..."), 1);
    auto& cameras = Find("Cameras");
    // Switching the object off and on enables it a second time. If that added another listener,
    // the next tap would log two lines and the count would be 3.
    cameras.SetActive(false);
    cameras.SetActive(true);
    Tap("ExecuteButton");
    EXPECT_EQ(Count("Is Executed..."), 2) << "one listener however often the object is switched on";
    Tap("StartButton");
    Run(60);
    const glm::vec2 box = ScreenOf("Box 0");
    Pointer(platform::PointerAction::Press, box);
    EXPECT_EQ(Count("Box 0 (Platform.BoxCollider)"), 1);
    Pointer(platform::PointerAction::Release, box);
    // The count covers the whole test: three button taps and one press on the box leave a single
    // line.
    EXPECT_EQ(Count("Is clicked..."), 1);
}

TEST_F(ExampleSceneTest, TheJoystickWalksTheFighterAndRunsItsAnimation) {
    Open("ExampleCharacters");
    auto& player = Find("Player");
    const glm::vec3 start = player.Node().Position();
    // Well below the top of the screen: straight up is forward.
    Drag({270, 300}, {270, 500}, 10);
    // Drag has left the pointer down, so the stick stays pushed and the fighter keeps walking for
    // these 60 frames.
    Run(60);
    EXPECT_GT(player.Node().Position().z, start.z + 3.0f);
    EXPECT_NEAR(player.Node().Position().x, start.x, 0.5f);
    EXPECT_NEAR(player.Node().Position().y, start.y, 0.2f) << "the fighter walks on the ground, not through it";
    auto* animator = player.FindComponent<platform::Animator>();
    EXPECT_EQ(animator->GetInteger("Run"), 1);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    Pointer(platform::PointerAction::Release, {270, 500});
    Run(2);
    // Letting go returns the stick to exactly zero, and the animator goes to Run -1 at speed 0,
    // which stops the animation.
    EXPECT_EQ(joystick::ControllerJoystick::vector(), glm::vec3(0.0f));
    EXPECT_EQ(animator->GetInteger("Run"), -1);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
}

TEST_F(ExampleSceneTest, AFighterThatKillsDoublesItsHitPointsAndDamage) {
    Open("ExampleCharacters");
    auto& player = Find("Player");
    auto& enemy = Find("Physics Enemy 0");
    platform::Ref<platform::SceneObject> enemyRef(&enemy);
    TouchTwice(player, enemy);
    EXPECT_EQ(enemyRef, nullptr) << "a dead enemy is destroyed";
    // The enemy has 20 hit points, and with a damage of 10 the fighter needs two touches. The kill
    // doubles damage to 20 and hit points to 200.
    EXPECT_EQ(Count("Damage: 20, HitPoint: 200"), 1);
    auto& navEnemy = Find("NavMesh Enemy 0");
    navEnemy.FindComponent<platform::NavAgent>()->SetEnabled(false);  // held still for the touch
    platform::Ref<platform::SceneObject> navRef(&navEnemy);
    // The enemy is placed once instead of through TouchTwice, because the point is that a single
    // touch is now enough.
    navEnemy.Node().SetPosition(player.Node().Position() + glm::vec3(0.8f, 0, 0));
    Run(3);
    EXPECT_EQ(navRef, nullptr) << "20 damage kills 20 hit points at one touch";
    EXPECT_EQ(Count("Damage: 40, HitPoint: 400"), 1);
}

TEST_F(ExampleSceneTest, EachKillOfTheLeaderRecruitsANumberedFollower) {
    Open("ExampleFollowers");
    auto& leader = Find("Leader");
    auto* player = leader.FindComponent<example2::Player>();
    TouchTwice(leader, Find("Physics Enemy 0"));
    // This is an ASSERT because the next line indexes the crowd, which must not happen when it is
    // empty.
    ASSERT_EQ(player->crowd().Count(), 1);
    // Placement numbers start at 1 while crowd indexes start at 0.
    EXPECT_EQ(player->crowd()[0]->idPlacement(), 1);
    TouchTwice(leader, Find("Physics Enemy 1"));
    ASSERT_EQ(player->crowd().Count(), 2);
    EXPECT_EQ(player->crowd()[1]->idPlacement(), 2);
    // The crowd hands out a more general type, so the cast is needed to reach inCrowd and Place.
    auto* follower = dynamic_cast<example2::SubCharacter*>(player->crowd()[0]);
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(follower->inCrowd());
    Run(120);
    const glm::vec3 place = follower->Place();
    // Only x and z are compared, so a difference in height between the follower and its place does
    // not count.
    EXPECT_LT(glm::distance(glm::vec2(follower->Node().Position().x, follower->Node().Position().z),
                            glm::vec2(place.x, place.z)), 1.0f)
        << "the follower has run to its place behind the leader";
}

TEST_F(ExampleSceneTest, WinningPaysCoinsAndSelectingAProductIsLogged) {
    Open("ExampleCoinsStore");
    auto* coins = DIContainer::GetAsSingle<Engine::Coin::ICoinsData>();
    const int before = coins->totalCoins();
    Tap("StartButton");
    // The win is triggered through the container, so the level does not have to be played; Start
    // comes first to put the game in play.
    DIContainer::GetAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
    EXPECT_EQ(coins->totalCoins(), before + 1000);
    ASSERT_GE(infos.size(), 2u);
    const auto coinsLine = std::find(infos.begin(), infos.end(), "Coins is updated...");
    const auto totalLine = std::find(infos.begin(), infos.end(), "TotalCoins: " + std::to_string(before + 1000));
    EXPECT_LT(coinsLine, totalLine) << "the change is heard before the total is logged";
    EXPECT_EQ(Find("Economy").FindComponent<Examples::AddCoinsExample>()->CoinsTests(), 1000);
    Tap("StoreButton");
    Run(2);
    auto* store = DIContainer::AsSingleton(DIContainer::Bind<Engine::Store::IStore>()).Get();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->RewardProduct(2));
    // The number of lines logged by the unlock is not fixed here, so it is taken as the base for
    // the check after SelectProduct.
    const int heard = Count("The product is updated!...");
    EXPECT_GT(heard, 0) << "an unlock selects the product";
    EXPECT_TRUE(store->SelectProduct(0));
    EXPECT_EQ(Count("The product is updated!..."), heard + 2) << "the old selection, then the new one";
}

TEST_F(ExampleSceneTest, AWinVibratesOnlyWithTheVibrationSwitchOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        // The scene is opened afresh for each setting, so that the game can be started and won
        // again.
        Open("ExampleSettings");
        auto* vibration = &runtime->Assets().Load<Engine::Senser::SenserInfo>("VibrationSenser");
        ASSERT_NE(vibration, nullptr);
        vibration->SetEnable(on);
        // The device's count may already include earlier vibrations, so the check looks at the
        // difference: one more with the switch on, none with it off.
        const int before = runtime->GetDevice().VibrationCount();
        Tap("StartButton");
        DIContainer::GetAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
        EXPECT_EQ(runtime->GetDevice().VibrationCount(), before + (on ? 1 : 0));
    }
}

}  // namespace
