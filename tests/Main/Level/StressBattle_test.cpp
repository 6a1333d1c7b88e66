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
        auto struck = [&] {
            int32_t total = 0;
            for (int32_t d : battle.HubDamage()) total += d;
            return total;
        };
        // Until both sides have lost some and a hub was struck (about 14 s of
        // game time: the first arrivals), then a little more.
        int frame = 0, settled = -1;
        size_t filled = 0;
        for (; frame < 1500 && (settled < 0 || frame < settled + 120); ++frame) {
            battle.Frame();
            if (frame == 60) filled = rt.ObjectCount();
            if (settled < 0 && battle.Deaths(0) > 0 && battle.Deaths(1) > 0 && struck() > 0) settled = frame;
        }
        EXPECT_EQ(battle.AliveTotal(), 100) << "the presser keeps the count";
        EXPECT_GT(battle.Deaths(0), 0) << "players die";
        EXPECT_GT(battle.Deaths(1), 0) << "enemies die";
        EXPECT_GT(struck(), 0) << "characters reach a hub and strike it";
        EXPECT_GE(settled, 0);
        // With many more released than alive, the scene stays the size it
        // had once the first hundred were out (their dust clouds aside), and
        // the looks the dead left for reuse stay fewer than the living wear.
        EXPECT_GT(battle.Released(0) + battle.Released(1), 130);
        ASSERT_GT(filled, emptyField);
        const size_t parked = rt.Pool().ParkedObjects();
        EXPECT_GT(parked, 0u) << "the dead's looks are kept";
        EXPECT_LE(rt.ObjectCount() - parked, emptyField + (filled - emptyField) * 3 / 2);
        EXPECT_LE(parked, filled - emptyField);
        EXPECT_TRUE(battle.Problems().empty()) << battle.Problems().front();
    }
    EXPECT_TRUE(chain.expired()) << "the hub chains go with the scene";
}

}  // namespace
