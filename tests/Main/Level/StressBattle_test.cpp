// The stress battle's scene, short: a hundred characters kept alive in the
// shipped Main scene on the stress level, fighting, dying on both sides and
// striking hubs, with nothing logged as an error and dead characters freed.

#include <memory>

#include <gtest/gtest.h>

#include "StressBattle.h"

namespace {

TEST(StressBattle, AHundredCharactersFightDieAndStrikeHubsWithoutAnErrorOrAGrowingScene) {
    std::weak_ptr<void> chain;
    {
        bench::StressBattle battle(100, "hubrush-test-stress");
        platform::Runtime& rt = battle.Runtime();
        chain = rt.FindFirstComponent<Codebase::LevelFolder::LevelInitializer>()->HubChains()[0].builder;
        const size_t emptyField = rt.ObjectCount();
        size_t largest = 0;
        for (int frame = 0; frame < 480; ++frame) {
            battle.Frame();
            largest = std::max(largest, rt.ObjectCount());
        }
        EXPECT_EQ(battle.AliveTotal(), 100) << "the presser keeps the count";
        EXPECT_GT(battle.Deaths(0), 0) << "players die";
        EXPECT_GT(battle.Deaths(1), 0) << "enemies die";
        const auto damage = battle.HubDamage();
        int32_t total = 0;
        for (int32_t d : damage) total += d;
        EXPECT_GT(total, 0) << "characters reach a hub and strike it";
        // A character is a few dozen objects; far more released than alive
        // means the dead are freed only if the scene stays near 100 of them.
        const size_t perCharacter = (largest - emptyField) / 100;
        EXPECT_GT(battle.Released(0) + battle.Released(1), 150);
        EXPECT_LE(rt.ObjectCount(), emptyField + 2 * 100 * (perCharacter + 1));
        EXPECT_TRUE(battle.Problems().empty()) << battle.Problems().front();
    }
    EXPECT_TRUE(chain.expired()) << "the hub chains go with the scene";
}

}  // namespace
