/*
 * Drives the player's and the enemy's click controllers through simulated frames and checks the
 * press events they raise. The fixture subscribes to a controller's start and end events and
 * stores each as a name with the game time, so a test can compare the order of presses or the gaps
 * between them. Player tests call the drag handlers directly and let time pass with Run between
 * them. Enemy tests load a second scene whose controller presses by its own timers. Drags and
 * timers have no effect until StartLevel has been called.
 */
#include "Codebase/Logic/AddForce/ClickController/ClickController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Codebase/FieldFixture.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"

namespace {

using Codebase::Logic::AddForce::ClickController::ArtificialIntelligenceClickController;
using Codebase::Logic::AddForce::ClickController::ClickController;
using Codebase::Logic::AddForce::ClickController::IClickController;

class ClickControllerTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Load();
        controller = &MakeComponent<ClickController>("Player controller");
        Record(*controller);
    }
    // Takes the interface, so the player's and the enemy's controllers write into the same list.
    // The handlers capture the fixture, whose press list has to outlive the events.
    void Record(IClickController& c) {
        c.StartClick().Subscribe([this] { presses.push_back({"start", Now()}); });
        c.EndClick().Subscribe([this] { presses.push_back({"end", Now()}); });
    }
    double Now() const { return runtime->GetTime().GameTime(); }
    void BeginDrag() { controller->OnBeginDrag({}); }
    void EndDrag() { controller->OnEndDrag({}); }
    // Drops the times, for tests where just the order of events matters.
    std::vector<std::string> Log() const {
        std::vector<std::string> out;
        for (auto& p : presses) out.push_back(p.name);
        return out;
    }

    struct Press {
        std::string name;
        double at;
    };
    ClickController* controller = nullptr;
    std::vector<Press> presses;
};

using Names = std::vector<std::string>;

TEST_F(ClickControllerTest, NothingIsPressedBeforeTheLevelStarts) {
    BeginDrag();
    Run(0.2f);
    EndDrag();
    EXPECT_TRUE(presses.empty());
    EXPECT_FALSE(controller->IsClickClamped());
}

TEST_F(ClickControllerTest, AQuickTapDragReleaseStartsAndEndsOnePressInTheFrameOfEachEvent) {
    StartLevel();
    Run(0.02f);
    // Read before the drag, with no frame run in between: the start event has to be raised inside
    // OnBeginDrag itself, not on a later frame, for the two times to match.
    const double pressedAt = Now();
    BeginDrag();
    ASSERT_EQ(Log(), (Names{"start"}));
    EXPECT_DOUBLE_EQ(presses[0].at, pressedAt);
    Run(0.05f);
    EndDrag();
    EXPECT_EQ(Log(), (Names{"start", "end"}));
}

// A second drag after a tap of 0.05 s: refused inside the 0.1 s cool-down,
// accepted once it has passed.
struct SecondPress {
    const char* name;
    float secondAt;  // seconds after the first press start
    bool accepted;
};

class SecondPressTest : public ClickControllerTest, public ::testing::WithParamInterface<SecondPress> {};

TEST_P(SecondPressTest, FollowsTheCoolDownFromTheFirstStart) {
    StartLevel();
    BeginDrag();
    Run(0.05f);
    EndDrag();
    // The time already spent holding is subtracted, so the second drag falls at secondAt counted
    // from the first start. For 0.07 this runs 0.02 s more and lands inside the cool-down; for
    // 0.12 it runs 0.07 s more and lands after it.
    Run(GetParam().secondAt - 0.05f);
    BeginDrag();
    EndDrag();
    // A refused begin leaves no press open, so the release after it raises no end either and the
    // log stays at two names.
    const Names expected = GetParam().accepted ? Names{"start", "end", "start", "end"} : Names{"start", "end"};
    EXPECT_EQ(Log(), expected);
}

INSTANTIATE_TEST_SUITE_P(Defaults, SecondPressTest,
                         ::testing::Values(SecondPress{"At70ms", 0.07f, false}, SecondPress{"At120ms", 0.12f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClickControllerTest, AHeldPressRefusesNewDragsAndEndsOnceAtTheRelease) {
    StartLevel();
    BeginDrag();
    Run(0.05f);
    BeginDrag();  // pressed and cooling
    // Far longer than the cool-down, so the next drag is refused because the press is still held
    // and not because of the timer.
    Run(3.0f);
    EXPECT_TRUE(controller->IsClickClamped());
    EXPECT_FALSE(controller->IsWaitingPressCooldown());
    BeginDrag();  // pressed
    EndDrag();
    EndDrag();  // ready: nothing to end
    EXPECT_EQ(Log(), (Names{"start", "end"}));
}

class EnemyControllerTest : public ClickControllerTest {
protected:
    // Loads a scene with its own GameManager and a hub with short delays, then points the
    // fixture's manager at the new one. The controller is recorded before the level starts, so its
    // first press is in the log.
    ArtificialIntelligenceClickController& MakeEnemy() {
        runtime->LoadSceneFromJson("Enemy", R"({"objects": [
            {"name": "Manager", "components": [{"type": "GameManager"}]},
            {"name": "Enemy hub", "components": [{
              "type": "Codebase.Logic.AddForce.ClickController.ArtificialIntelligenceClickController",
              "_minDelayBetweenSpawns": 1, "_maxDelayBetweenSpawns": 2, "_minSpawnDelay": 0.5, "_maxSpawnDelay": 1}]}]})");
        manager = runtime->FindFirstComponent<GameManager>();
        manager->Inject();
        auto* enemy = runtime->FindFirstComponent<ArtificialIntelligenceClickController>();
        Record(*enemy);
        return *enemy;
    }
};

TEST_F(EnemyControllerTest, PressesForHalfToOneSecondAfterEachPauseOfOneToTwoSecondsOnceStarted) {
    auto& enemy = MakeEnemy();
    Run(3.0f);
    EXPECT_TRUE(presses.empty()) << "the enemy timers wait for the start";
    StartLevel();
    Run(30.0f);
    // The longest cycle is a 2 s pause plus a 1 s press, so 30 s holds about ten cycles or twenty
    // events; twelve leaves room to spare.
    ASSERT_GE(presses.size(), 12u);
    // A timer that runs out between two frames is noticed on the next one, so the upper bounds
    // allow one frame more, while the lower bounds allow just rounding error.
    const double frame = 0.01 + 1e-4;
    for (size_t i = 0; i + 1 < presses.size(); ++i) {
        const double gap = presses[i + 1].at - presses[i].at;
        if (presses[i].name == "start") {
            EXPECT_EQ(presses[i + 1].name, "end");
            EXPECT_GE(gap, 0.5 - 1e-4);
            EXPECT_LE(gap, 1.0 + frame);
        } else {
            EXPECT_EQ(presses[i + 1].name, "start");
            EXPECT_GE(gap, 1.0 - 1e-4);
            EXPECT_LE(gap, 2.0 + frame);
        }
    }
    const size_t before = presses.size();
    DestroyNow(enemy.Owner());
    // Longer than the longest pause and press together, so a controller that was still alive would
    // have added an event by now.
    Run(5.0f);
    EXPECT_EQ(presses.size(), before) << "a destroyed hub's controller stops pressing";
}

}  // namespace
