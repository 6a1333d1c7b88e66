/*
 * Checks how level progress is kept, advanced and saved. Tests build a LevelsData from designer
 * fields, which a saved record for the same slot overrides on load, and then report wins or losses
 * to it. A win reads the template count from the registered ILevelsGroup, moves the index on while
 * designed levels remain, switches to the random choice after the last one, and saves. The tests
 * of the random choice call it directly with their own counts, so they need no registered group.
 */
#include "Main/Level/LevelsData.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "Main/Level/LevelsContainer.h"
#include "platform/core/LoadContext.h"

using Engine::DI::DIContainer;
using Main::Level::ILevelsGroup;
using Main::Level::LevelsContainer;
using Main::Level::LevelsData;

namespace {

class LevelsDataTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        DIContainer::ResetSingleton<ILevelsGroup>();
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        RuntimeTest::TearDown();
    }
    // A LevelsData asset as a designer would set it, loaded (so its saved
    // record is read) under a unique name.
    LevelsData& Make(const nlohmann::json& fields) { return LoadAsset<LevelsData>(fields); }
    // Registers a group of empty slots, since a win needs the count and not the templates. Call it
    // before the first LevelCompleted, which throws when no group is registered.
    void Templates(int count) {
        auto group = std::make_shared<LevelsContainer::LevelsGroup>();
        group->_levels.resize(static_cast<size_t>(count));
        DIContainer::RegisterAsSingle<ILevelsGroup>(group);
    }
    std::string File(int id) const {
        return dataDir.string() + "/data/Main.Level.LevelsData+DataLevelsData." + std::to_string(id) + ".json";
    }
};

}  // namespace

TEST_F(LevelsDataTest, KeyAndFileFollowTheSlotNumber) {
    // The slot number goes unchanged into both the file name and the key inside the file, even
    // when it is negative.
    for (int id : {0, 1, -1}) {
        SCOPED_TRACE(id);
        auto& data = Make({{"_idData", id}});
        EXPECT_EQ(data.GetKey(), "LevelsData." + std::to_string(id));
        data.SaveData();
        EXPECT_TRUE(std::filesystem::exists(File(id)));
        auto stored = nlohmann::json::parse(std::ifstream(File(id)));
        EXPECT_TRUE(stored.contains("LevelsData." + std::to_string(id)));
    }
    // Spelled out in full, so the exact name on disk is pinned without relying on File().
    EXPECT_TRUE(std::filesystem::exists(dataDir / "data" / "Main.Level.LevelsData+DataLevelsData.-1.json"));
}

TEST_F(LevelsDataTest, FirstRunKeepsTheDesignerRecordAndMakesTheDataDirectory) {
    auto& data = Make({{"_data", {{"idLevel", 2}, {"playerLevel", 5}}}});
    EXPECT_EQ(data.idLevel(), 2);
    EXPECT_EQ(data.playerLevel(), 5);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "data"));
    // A missing save is the normal first run and gives no warning, unlike a damaged one.
    EXPECT_TRUE(warnings.empty());
}

TEST_F(LevelsDataTest, SavedProgressOutlivesTheAssetAndSlotsAreSeparate) {
    Templates(5);
    // Both slots start at index 0, level 1. Two wins take slot 0 to index 2, level 3, and one win
    // takes slot 1 to index 1, level 2.
    auto& slot0 = Make({{"_idData", 0}});
    auto& slot1 = Make({{"_idData", 1}});
    slot0.LevelCompleted();
    slot0.LevelCompleted();
    slot1.LevelCompleted();

    // A later run: fresh assets read what was saved, over their defaults.
    auto& again0 = Make({{"_idData", 0}, {"_data", {{"idLevel", 4}}}});
    auto& again1 = Make({{"_idData", 1}});
    EXPECT_EQ(again0.idLevel(), 2);
    EXPECT_EQ(again0.playerLevel(), 3);
    EXPECT_EQ(again1.idLevel(), 1);
    EXPECT_EQ(again1.playerLevel(), 2);
}

TEST_F(LevelsDataTest, WinsAdvanceInOrderThenTurnRandom) {
    Templates(5);
    // Index 3 of 5 leaves one designed level to go: the first win reaches index 4 in order, and
    // the second has nowhere further to go.
    auto& data = Make({{"startRandomLevel", 2}, {"_data", {{"idLevel", 3}, {"playerLevel", 4}}}});
    data.LevelCompleted();
    EXPECT_EQ(data.idLevel(), 4);
    EXPECT_EQ(data.playerLevel(), 5);
    EXPECT_FALSE(data.data().randomLevels);

    data.LevelCompleted();  // the last designed level: [2, 4)
    EXPECT_TRUE(data.data().randomLevels);
    EXPECT_TRUE(data.idLevel() == 2 || data.idLevel() == 3) << data.idLevel();
    EXPECT_EQ(data.playerLevel(), 6);

    // Once random, a win may pick any index from 2 up to 4 except the one just played. The level
    // number still rises by one each time, from 6 to 56 over 50 wins.
    for (int i = 0; i < 50; ++i) {
        const int before = data.idLevel();
        data.LevelCompleted();
        EXPECT_NE(data.idLevel(), before);
        EXPECT_GE(data.idLevel(), 2);
        EXPECT_LT(data.idLevel(), 5);
    }
    EXPECT_EQ(data.playerLevel(), 56);
}

TEST_F(LevelsDataTest, OneTemplateIsReplayedForEver) {
    // With one template there is no next index, so the first win already turns random, and a
    // random choice among fewer than two templates gives 0. This is the one case where a level
    // repeats.
    Templates(1);
    auto& data = Make({});
    for (int i = 0; i < 3; ++i) data.LevelCompleted();
    EXPECT_EQ(data.idLevel(), 0);
    EXPECT_TRUE(data.data().randomLevels);
    EXPECT_EQ(data.playerLevel(), 4);
}

TEST_F(LevelsDataTest, TestingModePlaysItsTemplateButAdvancesTheSavedIndex) {
    Templates(5);
    // In testing mode idLevel() answers with the test index 3, while the record underneath moves
    // from 1 to 2 on a win. That is why the last check reads data().idLevel instead.
    auto& data = Make({{"m_IsTestingMode", true}, {"m_IndexTestLevel", 3}, {"_data", {{"idLevel", 1}}}});
    EXPECT_EQ(data.idLevel(), 3);
    data.LevelCompleted();
    EXPECT_EQ(data.idLevel(), 3);
    EXPECT_EQ(data.data().idLevel, 2);
}

TEST_F(LevelsDataTest, ALossChangesNothing) {
    Templates(5);
    auto& data = Make({{"_data", {{"idLevel", 2}}}});
    data.LevelFailed();
    EXPECT_EQ(data.data().idLevel, 2);
    // A loss does not save, so no file appears even on the first run.
    EXPECT_FALSE(std::filesystem::exists(File(0)));
}

TEST_F(LevelsDataTest, WinWithoutALevelListIsANullReference) {
    auto& data = Make({});
    EXPECT_THROW(data.LevelCompleted(), platform::NullReferenceException);
    // The missing group is noticed before the index is moved, so a failed win leaves the record as
    // it was.
    EXPECT_EQ(data.data().idLevel, 0);
}

TEST_F(LevelsDataTest, DamagedSaveFileFallsBackToTheBackup) {
    Templates(5);
    auto& data = Make({});
    // Two wins are needed: the backup holds the save before the latest one, so a single win would
    // leave nothing older to fall back to.
    data.LevelCompleted();
    data.LevelCompleted();  // file: index 2, backup: index 1
    // The text breaks off inside a key, as an interrupted write would leave it. The load then
    // recovers index 1 from the backup, one win behind, and reports a warning, not an exception.
    std::ofstream(File(0), std::ios::trunc) << "{\"LevelsData.0\": {\"idLev";
    auto& again = Make({});
    EXPECT_EQ(again.idLevel(), 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(File(0) + ".damaged"));
}

TEST_F(LevelsDataTest, InjectRegistersTheSingleLevelsData) {
    auto& data = Make({});
    data.Inject();
    // Comparing addresses shows that the asset itself is registered, not a copy as with the level
    // group.
    EXPECT_EQ(DIContainer::GetAsSingle<Main::Level::ILevelsData>(), &data);
}

TEST_F(LevelsDataTest, ResetDataSetsTheSlotAndTheResetRecord) {
    auto& data = Make({{"_data", {{"idLevel", 3}, {"playerLevel", 9}, {"randomLevels", true}}}});
    // The argument becomes the slot number. The record goes back to index 0, level 1 and not
    // random, not to the designer's values.
    data.ResetData(4);
    EXPECT_EQ(data.GetKey(), "LevelsData.4");
    EXPECT_EQ(data.data().idLevel, 0);
    EXPECT_EQ(data.data().playerLevel, 1);
    EXPECT_FALSE(data.data().randomLevels);
}

// ---- the random choice ------------------------------------------------

namespace {
// One row of the table: start is the asset's startRandomLevel and last is the index just played.
// An index left out of expected must never be drawn.
struct Draw {
    int templates, start, last;
    std::map<int, double> expected;  // index -> probability
};
}  // namespace

TEST_F(LevelsDataTest, RandomChoiceFollowsItsRanges) {
    // In the first row the lower range is [2, 5) and the upper one [7, 10). Each range is taken
    // half the time and holds three indexes, so each index gets 1/2 * 1/3 = 1/6. In the second row
    // each range yields a single index, so each gets 1/2.
    const std::vector<Draw> draws = {
        // two ranges; 5 and 6 never come
        {10, 2, 6, {{2, 1 / 6.0}, {3, 1 / 6.0}, {4, 1 / 6.0}, {7, 1 / 6.0}, {8, 1 / 6.0}, {9, 1 / 6.0}}},
        // empty lower range [2, 2) yields 2
        {5, 2, 3, {{2, 0.5}, {4, 0.5}}},
        // start at the last played index: above it only
        {10, 5, 5, {{6, 0.25}, {7, 0.25}, {8, 0.25}, {9, 0.25}}},
        // last template played: [start, total - 1)
        {5, 2, 4, {{2, 0.5}, {3, 0.5}}},
        // start at the last template index: treated as the second-to-last
        {5, 4, 4, {{3, 1.0}}},
        {5, 4, 3, {{4, 1.0}}},
        // start beyond the list
        {5, 9, 2, {{4, 1.0}}},
        // negative start counts from 0
        {4, -3, 0, {{1, 1 / 3.0}, {2, 1 / 3.0}, {3, 1 / 3.0}}},
        // fewer than two templates
        {1, 0, 0, {{0, 1.0}}},
        {0, 2, 3, {{0, 1.0}}},
    };
    constexpr int kDraws = 6000;
    for (const auto& d : draws) {
        SCOPED_TRACE(testing::Message() << d.templates << " templates, start " << d.start << ", last " << d.last);
        auto& data = Make({{"startRandomLevel", d.start}});
        // A fixed seed makes the counts repeatable, and seeding again for each row keeps the rows
        // independent of their order.
        runtime->GetRandom().Seed(12345);
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) ++counts[data.GetRandomLevelID(d.last, d.templates)];
        // This loop catches indexes that must not come, and it has to run first: the next one
        // reads counts with [], which adds a zero entry for an index never drawn. That zero then
        // fails the comparison, since each expected share is well above the tolerance.
        for (const auto& [index, count] : counts)
            EXPECT_TRUE(d.expected.count(index)) << "unexpected index " << index;
        // Far wider than the spread of a fair draw (about 3 % of kDraws).
        for (const auto& [index, p] : d.expected)
            EXPECT_NEAR(counts[index] / double(kDraws), p, 0.05) << "index " << index;
    }
}

TEST_F(LevelsDataTest, RandomChoiceNeverLeavesTheListNorRepeatsForAnyStart) {
    // Two is the smallest list in which a repeat can be avoided.
    for (int total = 2; total <= 6; ++total) {
        // Runs from a negative start to one beyond the list, so the clamped cases are met for each
        // size and each last index.
        for (int start = -1; start <= total + 1; ++start) {
            auto& data = Make({{"startRandomLevel", start}});
            for (int last = 0; last < total; ++last) {
                for (int i = 0; i < 40; ++i) {
                    const int next = data.GetRandomLevelID(last, total);
                    ASSERT_GE(next, 0) << total << " " << start << " " << last;
                    ASSERT_LT(next, total) << total << " " << start << " " << last;
                    ASSERT_NE(next, last) << total << " " << start << " " << last;
                }
            }
        }
    }
}
