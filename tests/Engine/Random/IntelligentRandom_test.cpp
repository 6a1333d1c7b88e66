/*
 * Draws many samples from the runtime's generator and checks weighted picks, picks from ranges,
 * picks without repetition and a spread around zero. The frequency checks seed the generator first
 * and allow 0.05 either way; the others look only at bounds, errors or which outcomes occur.
 */
#include "Engine/Random/IntelligentRandom.h"

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"

using Engine::Random::DataRandom;
using Engine::Random::IntelligentRandom;
using Engine::Random::RandomFieldInfo;

using IntelligentRandomTest = gametest::RuntimeTest;

TEST_F(IntelligentRandomTest, CustomRandomPicksByPercentBands) {
    runtime->GetRandom().Seed(3);
    std::map<int, int> counts;
    const std::vector<DataRandom> bands{{10, 25.0f}, {20, 75.0f}};
    // The 25 percent band should take about 1000 of the 4000 draws. The size check afterwards
    // rules out any value that belongs to neither band.
    for (int i = 0; i < 4000; ++i) ++counts[IntelligentRandom::CustomRandom(bands)];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_NEAR(counts[10] / 4000.0, 0.25, 0.05);
}

TEST_F(IntelligentRandomTest, CustomRandomWithBandsShortOf100FailsOnlyOnAMiss) {
    // The single band covers half of the range, so a draw either gives 7 or falls past the band
    // and throws.
    const std::vector<DataRandom> partial{{7, 50.0f}};
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        try {
            EXPECT_EQ(IntelligentRandom::CustomRandom(partial), 7);
            ++hits;
        } catch (const platform::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "The data random is not right, please give total 100 right percents");
            ++misses;
        }
    }
    EXPECT_GT(hits, 0);
    EXPECT_GT(misses, 0);
    EXPECT_THROW(IntelligentRandom::CustomRandom({}), platform::ArgumentException);
}

TEST_F(IntelligentRandomTest, EachRangeIsEquallyLikelyWhateverItsSize) {
    runtime->GetRandom().Seed(5);
    int fromSmall = 0;
    // The upper limit is exclusive: {0, 1} can give only 0, and {10, 19} gives 10 to 18. If all
    // ten values were equally likely, 0 would come up in a tenth of the draws and not in half.
    const std::vector<RandomFieldInfo> ranges{{0, 1}, {10, 19}};
    for (int i = 0; i < 4000; ++i) {
        const int v = IntelligentRandom::GetRandomWithField(ranges);
        ASSERT_TRUE(v == 0 || (v >= 10 && v < 19)) << v;
        fromSmall += v == 0;
    }
    EXPECT_NEAR(fromSmall / 4000.0, 0.5, 0.05);
    EXPECT_THROW(IntelligentRandom::GetRandomWithField({}), platform::IndexOutOfRangeException);
    // A range of no width returns its lower limit instead of failing.
    EXPECT_EQ(RandomFieldInfo(4, 4).GetRandomValue(), 4);
}

TEST_F(IntelligentRandomTest, NotRepeatedPicksDistinctPositions) {
    const std::vector<int> values{1, 1, 2, 3};
    for (int i = 0; i < 50; ++i) {
        auto picked = IntelligentRandom::GetRandomsNotRepeated(&values, 3);
        ASSERT_EQ(picked.size(), 3u);
        // Taking each picked value out of a copy allows 1 twice, because it occurs twice, but 2
        // and 3 only once.
        std::multiset<int> left(values.begin(), values.end());
        for (int v : picked) {
            auto it = left.find(v);
            ASSERT_NE(it, left.end()) << "picked " << v << " more often than it occurs";
            left.erase(it);
        }
    }
    // Each position is equally likely.
    runtime->GetRandom().Seed(11);
    const std::vector<int> four{0, 1, 2, 3};
    std::map<int, int> firsts;
    for (int i = 0; i < 4000; ++i) ++firsts[IntelligentRandom::GetRandomsNotRepeated(&four, 1).front()];
    for (int v : four) EXPECT_NEAR(firsts[v] / 4000.0, 0.25, 0.05) << v;
    EXPECT_TRUE(IntelligentRandom::GetRandomsNotRepeated(&values, 0).empty());
    // The count must be smaller than the number of values: 3 of 4 works, 4 of 4 is refused.
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated(&values, 4), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated(&values, -1), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(IntelligentRandom::GetRandomsNotRepeated<int>(nullptr, 0), platform::ArgumentNullException);
}

TEST_F(IntelligentRandomTest, ParabolaStaysWithinPlusMinusValue) {
    float lo = 0, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float v = IntelligentRandom::RandomParabola(3.0f);
        ASSERT_LE(std::abs(v), 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // A spread that stayed near 0 or on one side would pass the bound above, so both ends have to
    // be approached.
    EXPECT_LT(lo, -2.5f);
    EXPECT_GT(hi, 2.5f);
}
