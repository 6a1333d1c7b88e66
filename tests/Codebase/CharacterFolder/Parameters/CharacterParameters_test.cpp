/*
 * Checks how a power record answers arithmetic, hits and an outside source of power. A record
 * starts at zero, takes its power from the enhancer while subscribed, and is then cut loose so
 * that each operation can be measured from a known value. Results are bounded by the level
 * settings and reported to listeners through one changed event. Hits go through a timed window
 * that the shared runner drives, so the tests advance time to see it close, and also drop records
 * early to check who keeps them alive.
 */
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"

#include <climits>
#include <vector>

#include "Codebase/CharacterFolder/CharacterFixture.h"

namespace {

using Codebase::CharacterFolder::Parameters::CharacterParameters;
using chartest::CharacterTest;
using chartest::FakeEnhancer;

// The record is given the address of the fake enhancer, so the fake is a fixture member and
// outlives the records that tests hold as locals.
class CharacterParametersTest : public CharacterTest {
protected:
    // The record has to exist before the step, because it receives its power through its
    // subscription. Unsubscribing afterwards lets a later Make step the same enhancer without
    // touching earlier records. Zero skips the step and leaves the starting power of 0.
    std::shared_ptr<CharacterParameters> Make(int32_t power) {
        auto p = std::make_shared<CharacterParameters>(&enhancer, settings, runner);
        if (power != 0) enhancer.Step(power);
        p->UnsubscribeToIncrease();
        return p;
    }
    FakeEnhancer enhancer;
};

// The order of the two checks matters once the bounds cross: 0 is below 1 and gives 1 straight
// away, while 5 passes the lower check and is then cut to the upper bound 0.
TEST(CharacterParametersClamp, BelowTheLowerBoundWinsOverTheUpperOneWhenTheyCross) {
    EXPECT_EQ(CharacterParameters::Clamp(0, 1, 0), 1);
    EXPECT_EQ(CharacterParameters::Clamp(-3, 1, 0), 1);
    EXPECT_EQ(CharacterParameters::Clamp(5, 1, 0), 0);
    EXPECT_EQ(CharacterParameters::Clamp(7, 1, 10), 7);
    EXPECT_EQ(CharacterParameters::Clamp(70, 1, 10), 10);
}

enum class Op { Multiplication, Division, Addition, Subtraction, ReducePower };

struct ArithmeticCase {
    const char* name;
    int32_t power;
    Op op;
    int32_t value;
    // The upper bound is this times the step: 10 levels of 5 cap the power at 50.
    int32_t maxLevel;  // with StepChangeLevel 5
    int32_t expected;
};

class PowerArithmetic : public CharacterParametersTest, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(PowerArithmetic, GivesTheClampedResultAndRaisesIt) {
    const ArithmeticCase& c = GetParam();
    settings->MaxLevel = c.maxLevel;
    auto p = Make(c.power);
    std::vector<int32_t> raised;
    // Subscribed after Make, so the step that set the starting power is not in the list.
    p->ChangedPower().Subscribe([&](int32_t v) { raised.push_back(v); });
    switch (c.op) {
        case Op::Multiplication: p->Multiplication(c.value); break;
        case Op::Division: p->Division(c.value); break;
        case Op::Addition: p->Addition(c.value); break;
        case Op::Subtraction: p->Subtraction(c.value); break;
        case Op::ReducePower: p->ReducePower(c.value); break;
    }
    EXPECT_EQ(p->Power(), c.expected);
    // Raised once on every set, also when the value did not change.
    EXPECT_EQ(raised, std::vector<int32_t>{c.expected});
}

// Subtraction and ReducePower differ in their floor: 3 - 4 ends at 1, but 5 - 7 ends at 0. Neither
// may raise the power, so 10 - (-4) stays at 10 instead of 14. Division truncates, so 10 / 3 is 3,
// while 2 / 3 is 0 and is lifted to 1; a divisor of 0 also ends at 1.
INSTANTIATE_TEST_SUITE_P(
    Rows, PowerArithmetic,
    ::testing::Values(ArithmeticCase{"Times3On4", 4, Op::Multiplication, 3, 10, 12},
                      ArithmeticCase{"Times20On4CapsAtMax", 4, Op::Multiplication, 20, 10, 50},
                      ArithmeticCase{"Times3On20CapsAtMax", 20, Op::Multiplication, 3, 10, 50},
                      ArithmeticCase{"TimesOnZeroGivesOne", 0, Op::Multiplication, 3, 10, 1},
                      // The product is 32-bit: it wraps negative and is clamped up.
                      ArithmeticCase{"ProductWrapsThenClamps", 65536, Op::Multiplication, 65536, 100000, 1},
                      ArithmeticCase{"Div3On10", 10, Op::Division, 3, 10, 3},
                      ArithmeticCase{"Div3On2ClampsUp", 2, Op::Division, 3, 10, 1},
                      ArithmeticCase{"DivByZeroGivesOne", 7, Op::Division, 0, 10, 1},
                      ArithmeticCase{"DivOnZeroGivesOne", 0, Op::Division, 3, 10, 1},
                      ArithmeticCase{"DivByMinusOneClampsUp", 7, Op::Division, -1, 10, 1},
                      ArithmeticCase{"Minus4On10", 10, Op::Subtraction, 4, 10, 6},
                      ArithmeticCase{"Minus4On3ClampsUp", 3, Op::Subtraction, 4, 10, 1},
                      ArithmeticCase{"MinusNegativeNeverRaises", 10, Op::Subtraction, -4, 10, 10},
                      ArithmeticCase{"MinusOnZeroGivesOne", 0, Op::Subtraction, 4, 10, 1},
                      ArithmeticCase{"Plus5On48CapsAtMax", 48, Op::Addition, 5, 10, 50},
                      ArithmeticCase{"Plus5On10", 10, Op::Addition, 5, 10, 15},
                      ArithmeticCase{"Reduce7On5GivesZero", 5, Op::ReducePower, 7, 10, 0},
                      ArithmeticCase{"Reduce3On10", 10, Op::ReducePower, 3, 10, 7},
                      ArithmeticCase{"ReduceNegativeNeverRaises", 10, Op::ReducePower, -3, 10, 10}),
    [](const ::testing::TestParamInfo<ArithmeticCase>& i) { return std::string(i.param.name); });

TEST_F(CharacterParametersTest, FollowsTheEnhancerUntilUnsubscribedAndStartsAtZero) {
    auto p = std::make_shared<CharacterParameters>(&enhancer, settings, runner);
    EXPECT_EQ(p->Power(), 0);
    enhancer.Step(1);
    enhancer.Step(1);  // the capped value repeats: raised again
    // Counting starts here, so the two earlier steps are left out and just the step to 2 is
    // expected.
    int raised = 0;
    p->ChangedPower().Subscribe([&](int32_t) { ++raised; });
    enhancer.Step(2);
    EXPECT_EQ(p->Power(), 2);
    EXPECT_EQ(raised, 1);
    p->UnsubscribeToIncrease();
    enhancer.Step(3);
    EXPECT_EQ(p->Power(), 2);
    EXPECT_EQ(raised, 1);
}

TEST_F(CharacterParametersTest, ARecordReleasedWhileStillSubscribedIsSkipped) {
    auto p = std::make_shared<CharacterParameters>(&enhancer, settings, runner);
    p.reset();
    enhancer.Step(4);  // would touch freed memory under the sanitizer
    // After the step no subscription may remain, so a released record neither gets called nor
    // piles up in the event.
    EXPECT_EQ(enhancer.changedPower.Count(), 0u);
}

// The refused hit at 0.5 s must not restart the window. The next hit comes at 0.9 s, past the
// first window's 0.8 s but still inside one that had been restarted.
TEST_F(CharacterParametersTest, ASecondHitWithinTheWindowIsIgnoredAndTheNextAfterItCounts) {
    auto p = Make(20);
    auto other = Make(20);
    int raised = 0;
    p->ChangedPower().Subscribe([&](int32_t) { ++raised; });
    p->ReducePower(5);
    EXPECT_FALSE(p->CanAttacked());
    Run(0.5f);
    p->ReducePower(5);  // inside 0.8 s: no change, nothing raised
    EXPECT_EQ(p->Power(), 15);
    EXPECT_EQ(raised, 1);
    // One record's window never shields another.
    other->ReducePower(5);
    EXPECT_EQ(other->Power(), 15);
    Run(0.4f);
    EXPECT_TRUE(p->CanAttacked());
    p->ReducePower(5);
    EXPECT_EQ(p->Power(), 10);
    EXPECT_EQ(raised, 2);
}

TEST_F(CharacterParametersTest, TheWindowRunsOnTheLevelAndHoldsTheRecordUntilItEnds) {
    auto p = Make(20);
    std::weak_ptr<CharacterParameters> weak = p;
    p->ReducePower(1);
    p.reset();  // the character let go of it
    // The running window is the remaining owner here. Without that hold the record would die at
    // the reset and the runner would come back to a freed object.
    ASSERT_FALSE(weak.expired());
    Run(1.0f);
    EXPECT_TRUE(weak.expired());
}

// Built from a number alone, a record has neither enhancer nor settings nor runner, so reducing
// its power has to work without starting a window.
TEST_F(CharacterParametersTest, TheFixedPowerRecordHasNoWindowRunner) {
    auto p = std::make_shared<CharacterParameters>(9);
    EXPECT_EQ(p->Power(), 9);
    p->ReducePower(4);
    EXPECT_EQ(p->Power(), 5);
}

}  // namespace
