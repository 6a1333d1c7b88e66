// The whole road of a press in the shipped "Main" scene, headless: the level
// loads through the levels manager, the menu's tap field starts it, scripted
// press-hold-release on the player's side spawns characters with the grown
// power, the enemy hub spawns its own, and the run ends with the progress
// saved.

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Enemy.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/LevelFolder/LevelInitializer.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "Engine/IMakeStarted.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Main/GameManager.h"
#include "Main/GameScenes.h"
#include "Main/Level/Level.h"
#include "Main/Level/LevelsData.h"
#include "Main/Level/LevelsManager.h"

namespace {

using Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Enemy;
using Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player;

class BattleInMain : public gametest::RuntimeTest {
protected:
    // The scene's objects go before the runtime beneath them, and the static input switch is put
    // back for the next test.
    void TearDown() override {
        env.reset();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
    void Queue(platform::PointerAction a, glm::vec2 p) { runtime->GetPointer().Queue({a, p}); }
    // Frames of 1/60 s, watching the characters that appear.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Step();
            // Instance ids go into a set, so a character seen in many frames counts once and one
            // that has since disappeared still counts.
            for (auto* p : runtime->FindAllComponents<Player>()) {
                players.insert(p->InstanceId());
                // Only characters ready for battle count, so the power is read once it has been
                // released, not while it is growing. Parameters can still be null at that point.
                if (p->ReadyForBattle() && p->Parameters()) releasedPower = std::max(releasedPower, p->Parameters()->Power());
            }
            for (auto* e : runtime->FindAllComponents<Enemy>()) enemies.insert(e->InstanceId());
        }
    }
    // Press and release go into separate frames, so the game sees the pointer down for a frame
    // before it goes up.
    void Tap(glm::vec2 at) {
        Queue(platform::PointerAction::Press, at);
        Frames(1);
        Queue(platform::PointerAction::Release, at);
        Frames(1);
    }
    // Press, hold for `seconds`, then release.
    void PressHoldRelease(glm::vec2 at, float seconds) {
        Queue(platform::PointerAction::Press, at);
        Frames(1);
        Queue(platform::PointerAction::Move, at);
        // The length is turned into whole frames at 60 a second: 2.5 s is 150 frames, with one
        // more for the press and one for the release.
        Frames(static_cast<int>(seconds * 60.0f));
        Queue(platform::PointerAction::Release, at);
        Frames(1);
    }
    Main::Level::LevelsData& Progress() { return runtime->Assets().Load<Main::Level::LevelsData>("LevelsData"); }

    std::set<uint64_t> players, enemies;
    int32_t releasedPower = 0;
    const glm::vec2 kPlayerSide{270, 250};
};

TEST_F(BattleInMain, APressHeldOnThePlayersSideWinsTheFirstLevelAndSavesTheProgress) {
    runtime->LoadSceneNow("Main");
    // Gives the scene time to start and the levels manager time to build its level before it is
    // looked at.
    Frames(2);
    auto* manager = runtime->FindFirstComponent<Main::Level::LevelsManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isLevelLoaded());
    EXPECT_EQ(manager->level()->Owner().Name(), "Level 1");
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();

    // The same gesture that spawns characters later must do nothing while the menu is still
    // waiting for its tap.
    PressHoldRelease(kPlayerSide, 1.0f);
    EXPECT_TRUE(players.empty()) << "no press before the start";

    Tap({270, 480});  // the menu's tap field
    ASSERT_TRUE(GameManager::IsStarted());

    // Each round is 152 frames of pressing and 60 of waiting, about 3.5 s. Twelve rounds are the
    // limit, and the loop ends as soon as the level is decided.
    for (int press = 0; press < 12 && !GameManager::isFinished(); ++press) {
        PressHoldRelease(kPlayerSide, 2.5f);
        Frames(60);
    }
    // After the last press the battle may go on for up to 30 more seconds, checked once a second,
    // so a level that never ends fails the test rather than hanging it.
    for (int i = 0; i < 60 * 30 && !GameManager::isFinished(); i += 60) Frames(60);

    EXPECT_TRUE(GameManager::IsCompleted());
    EXPECT_FALSE(GameManager::IsFailed());
    EXPECT_FALSE(players.empty());
    EXPECT_FALSE(enemies.empty()) << "the enemy hub spawns its own";
    EXPECT_GE(releasedPower, 20) << "a 2.5 s hold grows the power (1 + 0.1 per 0.02 s, capped at 30)";
    // One win moves the id from 0 to 1 and the player level from 1 to 2.
    EXPECT_EQ(Progress().idLevel(), 1);
    EXPECT_EQ(Progress().playerLevel(), 2);
    EXPECT_TRUE(std::filesystem::exists(dataDir / "data")) << "the progress is saved";
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(BattleInMain, AReloadBuildsTheNextLevelAndReleasesTheOldHubChains) {
    runtime->LoadSceneNow("Main");
    Frames(2);
    auto* initializer = runtime->FindFirstComponent<Codebase::LevelFolder::LevelInitializer>();
    ASSERT_NE(initializer, nullptr);
    // Fatal, as an empty list of chains would let the expiry check below pass without testing
    // anything.
    ASSERT_EQ(initializer->HubChains().size(), 2u) << "the player's hub and one enemy hub";
    // Weak pointers to void can watch objects of any type without keeping them alive. Two chains
    // with five parts each give ten to watch.
    std::vector<std::weak_ptr<void>> old;
    for (const auto& chain : initializer->HubChains()) {
        old.push_back(chain.powerEnhancer);
        old.push_back(chain.parametersService);
        old.push_back(chain.builder);
        old.push_back(chain.pool);
        old.push_back(chain.hubLogic);
    }
    Tap({270, 480});
    // Holds the pointer for 30 frames first, so the chains are released after use and not just
    // after being built.
    PressHoldRelease(kPlayerSide, 0.5f);
    // Completes the level directly instead of fighting it out, so that the progress moves on and
    // the reload builds the next level.
    GameManager::Instance().MakeCompleted();
    GameScenes::ReloadScene(false);
    Frames(2);
    // An expired pointer means the last owner has let go. The initializer found earlier went with
    // the old scene, so only these weak pointers may still be used.
    for (const auto& w : old) EXPECT_TRUE(w.expired()) << "the chains go with their level";
    // Found again, because the reload creates a new levels manager.
    auto* manager = runtime->FindFirstComponent<Main::Level::LevelsManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->level()->Owner().Name(), "Level 2");
    EXPECT_FALSE(GameManager::IsStarted()) << "a fresh load waits for the start again";
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

}  // namespace
