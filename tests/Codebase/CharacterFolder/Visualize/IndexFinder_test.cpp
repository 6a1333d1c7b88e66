/*
 * Checks the mapping from a power to the model shown for it. The power is divided into steps, the
 * result is capped at the last model, and the caller learns whether it differs from the index in
 * use.
 */
#include "Codebase/CharacterFolder/Visualize/IndexFinder.h"

#include <gtest/gtest.h>

namespace {

using Codebase::CharacterFolder::Visualize::IndexFinder;

struct IndexCase {
    int32_t step;
    int32_t power;
    int32_t expected;
};

class ModelIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(ModelIndex, MapsPowerToTheModelOfItsStepAndKeepsTheLastAboveIt) {
    const IndexCase& c = GetParam();
    IndexFinder finder(5);
    finder.SetStepChangeLevel(c.step);
    // A value no case expects, so a finder that left the output unwritten would fail.
    int32_t index = -7;
    // No model has index -1, so any result counts as a change.
    EXPECT_TRUE(finder.TryGetNewIndex(index, c.power, -1));
    EXPECT_EQ(index, c.expected) << "step " << c.step << ", power " << c.power;
    EXPECT_FALSE(finder.TryGetNewIndex(index, c.power, c.expected)) << "same index is no change";
}

// Each step includes its upper end: 5 is still 0 and 6 is 1. Power 26 would give 5 and is capped
// at 4. INT32_MIN guards against subtracting 1 before testing the sign.
INSTANTIATE_TEST_SUITE_P(StepFive, ModelIndex,
                         ::testing::Values(IndexCase{5, 0, 0}, IndexCase{5, 1, 0}, IndexCase{5, 5, 0},
                                           IndexCase{5, 6, 1}, IndexCase{5, 10, 1}, IndexCase{5, 11, 2},
                                           IndexCase{5, 25, 4}, IndexCase{5, 26, 4}, IndexCase{5, 100000, 4},
                                           IndexCase{5, -3, 0}, IndexCase{5, INT32_MIN, 0},
                                           IndexCase{5, INT32_MAX, 4}));
INSTANTIATE_TEST_SUITE_P(StepTen, ModelIndex,
                         ::testing::Values(IndexCase{10, 1, 0}, IndexCase{10, 10, 0}, IndexCase{10, 11, 1},
                                           IndexCase{10, 20, 1}, IndexCase{10, 21, 2}));
// A step of 0 must not be divided by.
INSTANTIATE_TEST_SUITE_P(StepZero, ModelIndex, ::testing::Values(IndexCase{0, 1, 0}, IndexCase{0, 40, 0}));

TEST(IndexFinder, CheckNewIndexAppliesOnlyTheCapAndTheComparison) {
    IndexFinder finder(3);
    int32_t index = 9;
    // The cap comes before the comparison: 9 becomes 2, which differs from 0.
    EXPECT_TRUE(finder.CheckNewIndex(index, 0));
    EXPECT_EQ(index, 2);
    index = 1;
    EXPECT_FALSE(finder.CheckNewIndex(index, 1));
}

TEST(IndexFinder, ASetWithoutModelsHasNoValidIndex) {
    IndexFinder finder(0);
    int32_t index = 0;
    finder.TryGetNewIndex(index, 3, -1);
    // The cap is the count less one, here -1.
    EXPECT_EQ(index, -1);
}

}  // namespace
