/*
 * Checks how a held press turns into growing power. A fake click controller raises start and end
 * on demand, and the enhancer then adds a fixed amount at a fixed interval, raising a rounded and
 * a raw event per step until the release. Both event streams are recorded in the fixture, and the
 * tests compare them with values worked out from the tuning. The tuning is written to the shared
 * settings before the enhancer is created from them.
 */
#include "Codebase/Logic/AddForce/PowerEnhancer/PowerEnhancer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Codebase/FieldFixture.h"

namespace {

using Codebase::Logic::AddForce::PowerEnhancer::PowerEnhancer;

class PowerEnhancerTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        Load();
    }
    // An enhancer with the given tuning, recording every step it raises.
    std::shared_ptr<PowerEnhancer> Make(int32_t maxSpawnLevel, int32_t step, float added, float every = 0.02f) {
        power->MaxSpawnLevel = maxSpawnLevel;
        power->StepChangeLevel = step;
        power->AddedForce = added;
        power->TimeBetweenIncrease = every;
        auto enhancer = PowerEnhancer::Create(host, &clicks, *power);
        enhancer->ChangedPower().Subscribe([this](int32_t v) { steps.push_back(v); });
        enhancer->ChangedPowerFloat().Subscribe([this](float v) { rawSteps.push_back(v); });
        return enhancer;
    }

    fieldtest::FakeClickController clicks;
    std::vector<int32_t> steps;
    std::vector<float> rawSteps;
};

TEST_F(PowerEnhancerTest, TheFieldDefaultsGrowOnePowerPerSecondFromNothingAtThePress) {
    // Takes the amounts from a default-built settings object, so the test follows the field
    // defaults and not the values in a data file.
    auto enhancer = Make(100, 1, Codebase::Data::LevelPowerSettings{}.AddedForce,
                         Codebase::Data::LevelPowerSettings{}.TimeBetweenIncrease);
    clicks.start.Invoke();
    EXPECT_TRUE(steps.empty()) << "no event at the start";
    Run(0.025f);
    ASSERT_FALSE(steps.empty());
    // The raw value has just moved a little above 1, which still rounds to 1.
    EXPECT_EQ(steps.front(), 1);
    Run(1.0f);
    EXPECT_EQ(steps.back(), 2);
    Run(1.0f);
    EXPECT_EQ(steps.back(), 3);
    EXPECT_EQ(steps.size(), rawSteps.size()) << "each step raises both events";
}

TEST_F(PowerEnhancerTest, AHeldPressStopsAtTheCapAndKeepsRaisingItUntilTheRelease) {
    auto enhancer = Make(3, 10, 1.0f);  // cap 30
    clicks.start.Invoke();
    // From 1, 29 steps of 0.02 s reach 30 after about 0.6 s. The rest of the 2 s repeats the cap,
    // which is why the last two entries are both 30.
    Run(2.0f);
    ASSERT_GE(steps.size(), 40u);
    EXPECT_EQ(*std::max_element(steps.begin(), steps.end()), 30);
    EXPECT_EQ(steps[steps.size() - 1], 30);
    EXPECT_EQ(steps[steps.size() - 2], 30);
    const size_t atRelease = steps.size();
    clicks.end.Invoke();
    Run(1.0f);
    EXPECT_EQ(steps.size(), atRelease);
    EXPECT_FALSE(enhancer->IsIncrease());
}

TEST_F(PowerEnhancerTest, ACapBelowOneEndsTheGrowthAtOnce) {
    // The cap is 0 times 10, which is below the starting value of 1, so no step is raised at all.
    auto enhancer = Make(0, 10, 1.0f);
    clicks.start.Invoke();
    Run(1.0f);
    EXPECT_TRUE(steps.empty());
}

TEST_F(PowerEnhancerTest, AReleaseBeforeTheFirstStepRaisesNothing) {
    auto enhancer = Make(3, 10, 1.0f, 0.5f);
    clicks.start.Invoke();
    Run(0.2f);
    clicks.end.Invoke();
    Run(1.0f);
    EXPECT_TRUE(steps.empty());
}

TEST_F(PowerEnhancerTest, EachPressStartsAgainFromOneAndAStartWhileGrowingIsIgnored) {
    auto enhancer = Make(100, 1, 1.0f);
    clicks.start.Invoke();
    Run(0.1f);
    clicks.start.Invoke();  // ignored: already growing
    Run(0.1f);
    clicks.end.Invoke();
    const int32_t firstPressTop = steps.back();
    // 0.2 s at 0.02 s per step gives about ten steps, to around 11. Had the second start begun
    // again from 1, the top would be near 6, so 9 tells the two apart.
    EXPECT_GE(firstPressTop, 9);
    steps.clear();
    clicks.start.Invoke();
    // Between one and two intervals, so exactly one step is due.
    Run(0.025f);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front(), 2) << "1 + one step of 1";
}

TEST_F(PowerEnhancerTest, HalfwayValuesRoundToTheEvenNeighbour) {
    auto enhancer = Make(100, 1, 1.5f);
    clicks.start.Invoke();
    Run(0.105f);
    // 2.5, 4, 5.5, 7, 8.5
    ASSERT_GE(rawSteps.size(), 5u);
    EXPECT_FLOAT_EQ(rawSteps[0], 2.5f);
    // 2.5 and 8.5 go down to 2 and 8 while 5.5 goes up to 6. Rounding halves upward would give 3,
    // 4, 6, 7, 9 instead.
    EXPECT_EQ((std::vector<int32_t>(steps.begin(), steps.begin() + 5)), (std::vector<int32_t>{2, 4, 6, 7, 8}));
}

TEST_F(PowerEnhancerTest, ItsHandlersRunBeforeThoseSubscribedAfterIt) {
    std::vector<std::string> order;
    auto enhancer = Make(100, 1, 1.0f);
    // Subscribed after Make, so the enhancer's own start handler has already run and IsIncrease is
    // true when this one looks.
    clicks.start.Subscribe([&] { order.push_back(enhancer->IsIncrease() ? "growing" : "idle"); });
    clicks.start.Invoke();
    EXPECT_EQ(order, (std::vector<std::string>{"growing"}));
    enhancer->Dispose();
    // Disposing does not clear the growing flag, so a flag that is still true here shows that the
    // release handler was detached.
    clicks.end.Invoke();
    EXPECT_TRUE(enhancer->IsIncrease()) << "a disposed enhancer no longer hears the release";
}

}  // namespace
