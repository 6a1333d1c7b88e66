/*
 * Checks the small value types behind the level tools: parsing of a level range, the one-line text
 * form of a level report, and the hash that compares outcomes. They need no runtime, so each test
 * builds its values directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Main/Tools/LevelRange.h"
#include "Main/Tools/LevelReport.h"
#include "Main/Tools/OutcomeHash.h"

using Main::Tools::LevelOutcome;
using Main::Tools::LevelRange;
using Main::Tools::LevelReport;

namespace {

TEST(LevelRange, ReadsACountOrARangeAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int first, last, count;
        bool range;
    };
    // A plain number is a count, so "3" puts 3 into first, last and count. A range includes both
    // ends: "1-10" counts 10 levels and "4-4" counts 1.
    const Case cases[] = {
        {"3", true, 3, 3, 3, false},     {"1-10", true, 1, 10, 10, true}, {"4-4", true, 4, 4, 1, true},
        {"0", false, 0, 0, 0, false},    {"5-2", false, 0, 0, 0, false},  {"1-", false, 0, 0, 0, false},
        {"abc", false, 0, 0, 0, false},  {"3x", false, 0, 0, 0, false},   {"1-100001", false, 0, 0, 0, false},
        {"-3", false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        LevelRange r;
        ASSERT_EQ(LevelRange::Parse(c.text, r), c.ok) << c.text;
        // After a refusal the fields of r are not looked at.
        if (!c.ok) continue;
        EXPECT_EQ(r.first, c.first) << c.text;
        EXPECT_EQ(r.last, c.last) << c.text;
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.isRange, c.range) << c.text;
    }
}

TEST(LevelReport, ALineReadsBackAsTheSameReport) {
    LevelReport r;
    r.level = 12;
    r.templateIndex = 4;
    r.outcome = LevelOutcome::Lost;
    // 63.25 lies exactly between two tenths and is written as 63.2.
    r.duration = 63.25;
    r.spawnedPlayer = 17;
    r.spawnedEnemy = 21;
    r.peakAlive = 9;
    r.playerHubHealth = 0;
    r.enemyHubHealth = 35;
    r.hash = 0x00ff00ff12345678ull;
    const std::string line = r.Line();
    EXPECT_EQ(line, "level 12 template 4 lost 63.2 s spawned 17/21 peak 9 hubs 0/35 hash 00ff00ff12345678");
    LevelReport back;
    ASSERT_TRUE(LevelReport::Parse(line, back));
    // Compares the lines and not the fields, because the text keeps one decimal and the duration
    // cannot come back as 63.25.
    EXPECT_EQ(back.Line(), line);
    EXPECT_FALSE(LevelReport::Parse("autoplay: 3 of 3 levels played", back));
    EXPECT_FALSE(LevelReport::Parse("level 1 template 0 drawn 1.0 s spawned 1/1 peak 1 hubs 1/1 hash 1", back));
}

TEST(OutcomeHash, TellsApartTheSameValuesInAnotherOrderAndTheLastBitOfAFloat) {
    Main::Tools::OutcomeHash a, b, c;
    a.Add(1.0f);
    a.Add(int32_t{2});
    b.Add(int32_t{2});
    b.Add(1.0f);
    // The nearest float above 1, which differs from it in the last bit only.
    c.Add(std::nextafter(1.0f, 2.0f));
    c.Add(int32_t{2});
    EXPECT_NE(a.Value(), b.Value());
    EXPECT_NE(a.Value(), c.Value());
}

}  // namespace
