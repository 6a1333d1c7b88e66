/*
 * Checks starting play at a chosen level number. Each case builds a LevelsData from JSON, then
 * calls StartAtLevel with a level counted from one and the number of templates. A level inside the
 * list maps to index level - 1 and writes no file; one past the list goes to the random choice.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"

using Engine::DI::DIContainer;
using Main::Level::ILevelsGroup;
using Main::Level::LevelsContainer;
using Main::Level::LevelsData;

namespace {

class StartAtLevelTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        DIContainer::ResetSingleton<ILevelsGroup>();
        RuntimeTest::TearDown();
    }
    LevelsData& Make(const nlohmann::json& fields) {
        auto asset = std::make_unique<LevelsData>();
        platform::LoadContext ctx(runtime, "<test>");
        asset->ReadJson(fields, ctx);
        // The counter gives each asset its own name, since one test may make several in the same
        // runtime.
        auto& ref = static_cast<LevelsData&>(runtime->Assets().Adopt("StartLevels" + std::to_string(made_++), std::move(asset)));
        ref.OnLoad();
        return ref;
    }
    std::filesystem::path File() const { return dataDir / "data" / "Main.Level.LevelsData+DataLevelsData.0.json"; }
    int made_ = 0;
};

}  // namespace

TEST_F(StartAtLevelTest, DesignedLevelsStartAtTheirOwnTemplateAndNothingIsSaved) {
    struct Case {
        int level;
        int idLevel;
    };
    // The record starts at index 4, level 5 and random, so the expected values must come from
    // StartAtLevel. Level 10 of 10 is the last designed one and gives index 9, still not random.
    for (const Case c : {Case{1, 0}, Case{3, 2}, Case{10, 9}}) {
        SCOPED_TRACE(c.level);
        auto& data = Make({{"_data", {{"idLevel", 4}, {"playerLevel", 5}, {"randomLevels", true}}}});
        data.StartAtLevel(c.level, 10);
        EXPECT_EQ(data.playerLevel(), c.level);
        EXPECT_EQ(data.idLevel(), c.idLevel);
        EXPECT_FALSE(data.data().randomLevels);
        EXPECT_FALSE(std::filesystem::exists(File()));
    }
}

TEST_F(StartAtLevelTest, BeyondTheDesignedLevelsTheRandomChoiceTakesOverAndAWinCountsOn) {
    auto group = std::make_shared<LevelsContainer::LevelsGroup>();
    group->_levels.resize(10);
    // StartAtLevel gets the count as an argument, but LevelCompleted takes it from the registered
    // group, so the win below needs this.
    DIContainer::RegisterAsSingle<ILevelsGroup>(group);
    auto& data = Make({{"startRandomLevel", 2}});
    data.StartAtLevel(14, 10);
    EXPECT_EQ(data.playerLevel(), 14);
    EXPECT_TRUE(data.data().randomLevels);
    // Never the last template (the one "just played"), never below the random start.
    EXPECT_GE(data.idLevel(), 2);
    EXPECT_LT(data.idLevel(), 9);
    data.LevelCompleted();
    EXPECT_EQ(data.playerLevel(), 15);
    EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(StartAtLevelTest, ALevelBelowOneOrNoTemplatesIsRefused) {
    auto& data = Make({});
    EXPECT_THROW(data.StartAtLevel(0, 10), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(data.StartAtLevel(2, 0), platform::ArgumentOutOfRangeException);
    // Both refused calls leave the record at its default, so the arguments are checked before
    // anything is changed.
    EXPECT_EQ(data.playerLevel(), 1);
}
