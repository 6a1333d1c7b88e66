// Attacks between two waiting characters placed face to face within reach,
// so that nothing moves them: only the attack and its blow are under test.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/CombatLogicCharacter.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"

namespace {

using Codebase::CharacterFolder::CharacterStateSystemFolder::Combat::CombatLogicCharacter;

// Calls TryAttack directly instead of waiting for a battle to start one. The characters are
// spawned but not released, so their agents stay off and the distances written in the tests hold.
class CombatTest : public chartest::ArenaTest {
protected:
    static CombatLogicCharacter& Combat(Character& c) {
        return *c.Owner().FindComponentInSubtree<CombatLogicCharacter>();
    }
    // Runs until the attacker's swing has landed (or 2 s).
    void UntilBlow(CombatLogicCharacter& attacker) {
        bool blow = false;
        platform::Ref<CombatLogicCharacter> alive(&attacker);
        // The handler writes to a local, so it must be removed before returning. The attacker may
        // be destroyed by its own exchange, for example at 6 against 6, hence the check of the
        // handle before touching it again.
        auto id = attacker.EndAttack().Subscribe([&] { blow = true; });
        for (int i = 0; i < 120 && !blow; ++i) Step();
        if (alive) alive->EndAttack().Unsubscribe(id);
        // A failed assertion here leaves only this helper; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(blow);
    }
};

struct Outcome {
    const char* name;
    int32_t attacker, defender;
    // Whether the attacker is put inside its window before the attack, where it loses no power.
    bool attackerInWindow;
    int32_t attackerAfter, defenderAfter;
};

class CombatOutcome : public CombatTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(CombatOutcome, BothLoseTheOthersPowerAtTheBlowUnlessInsideTheirWindow) {
    const Outcome& o = GetParam();
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, o.attacker);
    Character& defender = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, o.defender);
    platform::Ref<Character> a(&attacker), d(&defender);
    // The records are held separately so that the powers can still be read after a character is
    // destroyed.
    auto attackerPower = attacker.Parameters(), defenderPower = defender.Parameters();
    Step();
    // Reducing by 0 takes nothing but opens the window, so the attacker with 8 keeps 8 against a
    // defender with 3.
    if (o.attackerInWindow) attackerPower->ReducePower(0);
    ASSERT_TRUE(Combat(attacker).TryAttack(&defender.Owner()));
    EXPECT_EQ(defenderPower->Power(), o.defender) << "nothing before the blow";
    UntilBlow(Combat(attacker));
    EXPECT_EQ(attackerPower->Power(), o.attackerAfter);
    EXPECT_EQ(defenderPower->Power(), o.defenderAfter);
    // Destruction is carried out at the end of a frame, so a character at 0 is gone only after
    // this.
    Step();
    EXPECT_EQ(static_cast<bool>(a), o.attackerAfter > 0);
    EXPECT_EQ(static_cast<bool>(d), o.defenderAfter > 0);
}

// Outside a window a side loses the other's earlier power, with 0 as the floor: 10 against 6
// leaves 10 - 6 = 4 and 0, and 3 against 8 leaves 0 and 8 - 3 = 5.
INSTANTIATE_TEST_SUITE_P(Powers, CombatOutcome,
                         ::testing::Values(Outcome{"TenAgainstSix", 10, 6, false, 4, 0},
                                           Outcome{"SixAgainstSix", 6, 6, false, 0, 0},
                                           Outcome{"EightInsideItsWindowAgainstThree", 8, 3, true, 8, 0},
                                           Outcome{"ThreeAgainstEight", 3, 8, false, 0, 5}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CombatTest, TheEndOfTheAttackIsRaisedBeforeTheDamage) {
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, 9);
    Character& defender = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, 4);
    Step();
    std::vector<int32_t> seen;
    Combat(attacker).EndAttack().Subscribe([&] { seen.push_back(defender.Parameters()->Power()); });
    ASSERT_TRUE(Combat(attacker).TryAttack(&defender.Owner()));
    UntilBlow(Combat(attacker));
    // The handler saw 4, the defender's full power; only afterwards do both lose, leaving the
    // attacker 9 - 4 = 5.
    EXPECT_EQ(seen, std::vector<int32_t>{4});
    EXPECT_EQ(attacker.Parameters()->Power(), 5);
}

TEST_F(CombatTest, NoAttackWithoutParametersOrWithNobodyInReach) {
    auto builder = std::make_shared<CharacterBuilder>(playerModels, settings, nullptr);
    ASSERT_TRUE(builder->TryCreateCharacterModel({0, 0, 0}, {1, 0, 0, 0}, nullptr));
    Character& bare = *builder->CurrentCharacter();
    Character& enemy = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, 5);
    Step();
    EXPECT_FALSE(Combat(bare).TryAttack(&enemy.Owner())) << "no parameters";
    // Four units to the side, so the enemy is more than 4 away and the hit sphere finds nobody.
    Character& lonely = Spawn(true, {4, 0, 0}, {4, 0, 10}, 5);
    Step();
    EXPECT_FALSE(Combat(lonely).TryAttack(&enemy.Owner())) << "nobody in the hit sphere";
}

TEST_F(CombatTest, AStartedAttackOnATargetOutsideTheHitsReportsTrueAndDoesNothing) {
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& near = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, 5);
    Character& far = Spawn(false, {3, 0, 6}, {0, 0, -10}, 5);
    Step();
    // True does not mean that a target was accepted: near is in reach, but far is not among the
    // hits, so no target is stored and both powers stay as they were.
    EXPECT_TRUE(Combat(attacker).TryAttack(&far.Owner()));
    EXPECT_FALSE(Combat(attacker).TargetTransform());
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(near.Parameters()->Power(), 5);
    EXPECT_EQ(far.Parameters()->Power(), 5);
}

TEST_F(CombatTest, ATargetGoneBeforeTheBlowStillEndsTheAttackAndDealsNothing) {
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& defender = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, 5);
    Step();
    ASSERT_TRUE(Combat(attacker).TryAttack(&defender.Owner()));
    DestroyNow(defender.Owner());
    // The end is raised even without a target, so whoever waits for it is not left hanging; the
    // attacker keeps its 5.
    UntilBlow(Combat(attacker));
    EXPECT_EQ(attacker.Parameters()->Power(), 5);
}

TEST_F(CombatTest, AnAttackerDestroyedDuringItsSwingDealsNothing) {
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& defender = Spawn(false, {0, 0, 1.4f}, {0, 0, -10}, 5);
    auto defenderPower = defender.Parameters();
    Step();
    // Destroyed at the very blow (an obstacle, say, in the same frame), just
    // before the attack resolves.
    attacker.Root()->Animator()->EventProvider()->Attacked().Subscribe([&] { runtime->Destroy(attacker.Owner()); });
    ASSERT_TRUE(Combat(attacker).TryAttack(&defender.Owner()));
    // One second of frames gives the swing time to reach its blow, where the handler above
    // requests the destruction.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(defenderPower->Power(), 5);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(CombatTest, ASlotTheLatestQueryLeftStillCountsForTheTargetCheck) {
    Character& attacker = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& a = Spawn(false, {0, 0, 1.3f}, {0, 0, -10}, 5);
    Character& b = Spawn(false, {0.7f, 0, 1.5f}, {0, 0, -10}, 5);
    Character& c = Spawn(false, {-0.7f, 0, 1.7f}, {0, 0, -10}, 5);
    Character& far = Spawn(false, {4, 0, 8}, {0, 0, -10}, 5);
    Step();
    CombatLogicCharacter& combat = Combat(attacker);
    ASSERT_TRUE(combat.TryAttack(&far.Owner()));  // fills all three slots, starts nothing
    ASSERT_FALSE(combat.TargetTransform());
    // The next query finds only two bodies and so overwrites two of the three slots. c, now 5
    // units away, is matched through the slot left from the first query.
    c.Owner().Node().SetPosition({-3, 0, 4});  // out of reach now
    Step();
    ASSERT_TRUE(combat.TryAttack(&c.Owner()));
    EXPECT_TRUE(combat.TargetTransform() == platform::Ref<platform::SceneObject>(&c.Owner()))
        << "the third slot still held it from the query before";
    (void)a;
    (void)b;
}

}  // namespace
