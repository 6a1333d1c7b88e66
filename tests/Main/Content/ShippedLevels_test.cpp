// Every level the game ships, loaded the way a player meets it: "Main" with
// the progress at that level. Each must build without an error, bake its
// navigation mesh and let the player's characters walk from their spawn
// point to every enemy hub. Together the levels must show every feature of
// the battle field.

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/LevelFolder/ObstaclesFolder/Obstacles.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesHealth.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesMover.h"
#include "Codebase/LevelFolder/ObstaclesFolder/ObstaclesRotator.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Main/Level/Level.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "Main/Level/LevelsManager.h"
#include "platform/core/SceneObject.h"
#include "platform/navigation/NavigationWorld.h"

namespace {

using Codebase::LevelFolder::ClonePanelFolder::ChangingPanels;
using Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType;
namespace Obstacles = Codebase::LevelFolder::ObstaclesFolder;

// What the levels show, gathered over all of them.
struct Features {
    // Sets, so a value repeated on many levels counts once; the closing test looks at variety, not
    // totals.
    std::set<size_t> enemyHubCounts;
    std::set<ChangingPanelsType> panelTypes;
    int standing = 0, sliding = 0, spinning = 0, breakable = 0;
    std::set<int32_t> hubHealths;
};

class ShippedLevels : public gametest::RuntimeTest {
protected:
    // The input switch is static and would outlive this test's runtime, so it is turned off for
    // the next one.
    void TearDown() override {
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
    // Only the first group counts. With no groups the result is 0, which the caller's check for at
    // least 10 levels turns into a failure.
    int TotalLevels() {
        const auto& groups = runtime->Assets().Load<Main::Level::LevelsContainer>("LevelsContainer").LevelsGroups();
        return groups.empty() ? 0 : groups.front().totalLevels();
    }
    void CheckLevel(int number, Features& seen);
};

// Loads one level, checks it and adds its features to seen. It returns void because the ASSERT
// macros leave by a plain return; the caller has to ask HasFatalFailure() to learn that the level
// was abandoned half-way.
void ShippedLevels::CheckLevel(int number, Features& seen) {
    // The progress is set before Main loads, so the scene comes up at the wanted level; the
    // owner's name below confirms which one was built.
    runtime->Assets().Load<Main::Level::LevelsData>("LevelsData").StartAtLevel(number, TotalLevels());
    runtime->LoadSceneNow("Main");
    Step();
    auto* manager = runtime->FindFirstComponent<Main::Level::LevelsManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->isLevelLoaded());
    Main::Level::Level* level = manager->level();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Owner().Name(), "Level " + std::to_string(number));

    auto* settings = level->Owner().FindComponent<Codebase::LevelFolder::LevelSettings>();
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->PlayerTarget(), nullptr);
    ASSERT_FALSE(settings->EnemyHubs().empty());

    auto& nav = runtime->GetSubsystem<platform::NavigationWorld>();
    ASSERT_TRUE(nav.Bake()) << "no navigation mesh";
    const glm::vec3 spawn = settings->PlayerTarget()->GetSpawnPosition();
    glm::vec3 onMesh;
    // Only nearness matters here: a mesh point must lie within 1 unit of the spawn. The point
    // found is not used further, and the paths below start from the spawn itself.
    ASSERT_TRUE(nav.SamplePosition(spawn, 1.0f, onMesh)) << "the player's spawn point is off the mesh";
    for (const auto& hub : settings->EnemyHubs()) {
        ASSERT_NE(hub, nullptr) << "an empty enemy hub entry";
        const glm::vec3 at = hub->Node().Position();
        SCOPED_TRACE(hub->Owner().Name());
        platform::NavPath path;
        ASSERT_TRUE(nav.CalculatePath(spawn, at, path));
        // A returned path alone is not enough: its status must say that it goes all the way, and
        // its last corner must lie near the hub.
        EXPECT_EQ(path.status, platform::NavPathStatus::Complete);
        ASSERT_FALSE(path.corners.empty());
        // The hub's collider is 3.4 wide: a walk ending within its reach strikes it.
        EXPECT_LT(glm::distance(path.corners.back(), at), 1.7f);
        // A hub without a life component is left out of the health values but still counts as a
        // hub of its level.
        if (auto* life = hub->Owner().FindComponent<Codebase::CharacterHubFolder::CharacterHubLife>())
            seen.hubHealths.insert(life->HealthCount());
    }
    seen.enemyHubCounts.insert(settings->EnemyHubs().size());
    for (auto* panel : runtime->FindAllComponents<ChangingPanels>()) seen.panelTypes.insert(panel->Type());
    for (auto* obstacle : runtime->FindAllComponents<Obstacles::Obstacles>()) {
        const platform::SceneObject& o = obstacle->Owner();
        // Mover is asked first, so an obstacle with both a mover and a rotator counts as sliding
        // only. Every obstacle lands in exactly one of these three counts.
        if (o.FindComponent<Obstacles::ObstaclesMover>()) ++seen.sliding;
        else if (o.FindComponent<Obstacles::ObstaclesRotator>()) ++seen.spinning;
        else ++seen.standing;
        // Health is counted on top of the kind of motion: a sliding obstacle with health adds one
        // to sliding and one to breakable.
        if (o.FindComponent<Obstacles::ObstaclesHealth>()) ++seen.breakable;
    }
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace

TEST_F(ShippedLevels, EveryLevelLoadsBakesItsMeshAndLetsThePlayerReachEveryEnemyHub) {
    const int total = TotalLevels();
    ASSERT_GE(total, 10);
    Features seen;
    for (int number = 1; number <= total; ++number) {
        SCOPED_TRACE("Level " + std::to_string(number));
        CheckLevel(number, seen);
        // A fatal failure inside CheckLevel ends that call only; without this return the loop
        // would go on to the next level.
        if (HasFatalFailure()) return;
    }
    // The sets must match exactly: a level with three hubs fails this, and so does a game in which
    // no level has two.
    EXPECT_EQ(seen.enemyHubCounts, (std::set<size_t>{1, 2})) << "levels with one and with two enemy hubs";
    EXPECT_EQ(seen.panelTypes.size(), 4u) << "all four panel kinds";
    EXPECT_GT(seen.standing, 0);
    EXPECT_GT(seen.sliding, 0);
    EXPECT_GT(seen.spinning, 0);
    EXPECT_GT(seen.breakable, 0) << "obstacles with health";
    EXPECT_GT(seen.hubHealths.size(), 3u) << "enemy hubs of different health";
}

// Works on the JSON files instead of loaded scenes. A file that is missing or malformed makes
// parse throw, which fails the test.
TEST_F(ShippedLevels, EachLevelHasItsOwnLooksAndEnemyHubsSpawnOnDifferentTimers) {
    // Read from the level files, as the designer wrote them.
    const std::filesystem::path assets(HUBRUSH_SOURCE_ASSETS);
    const auto container = nlohmann::json::parse(std::ifstream(assets / "data" / "LevelsContainer.json"));
    // Each entry is a pair of shortest and longest delay, so two spawners with 2 to 4 and 2 to 5
    // count as different, while two with 2 to 4 count once.
    std::set<std::pair<double, double>> timers;
    std::set<std::string> looks;
    int breakWithEffect = 0;
    size_t levels = 0;
    for (const auto& entry : container["m_LevelsGroup"][0]["_levels"]) {
        const auto file = entry["template"].get<std::string>();
        SCOPED_TRACE(file);
        const auto level = nlohmann::json::parse(std::ifstream(assets / file));
        ++levels;
        for (const auto& component : level["components"])
            if (component["type"] == "Main.Level.Level") looks.insert(component["_levelVisualSettings"]["asset"]);
        for (const auto& child : level["children"]) {
            // Starts anew for each child and stays true once any of its overrides switches the
            // effect off, whatever the later ones say.
            bool effectOff = false;
            for (const auto& set : child.value("set", nlohmann::json::array())) {
                if (set["type"] == "Codebase.Logic.AddForce.ClickController.ArtificialIntelligenceClickController")
                    timers.insert({set["_minDelayBetweenSpawns"].get<double>(), set["_maxDelayBetweenSpawns"].get<double>()});
                effectOff = effectOff || set.value("_dontUseFX", false);
            }
            // A child without a template yields an empty string here and is passed over.
            if (child.value("template", "") == "templates/Battle/ObstacleWithHealth.json" && !effectOff) ++breakWithEffect;
        }
    }
    // Two levels sharing an asset collapse into one entry: with 10 levels, looks would hold 9 and
    // the check would fail.
    EXPECT_EQ(looks.size(), levels) << "one visual settings asset per level";
    EXPECT_GT(timers.size(), 3u);
    EXPECT_GT(breakWithEffect, 0) << "obstacles that break with an effect";
}
