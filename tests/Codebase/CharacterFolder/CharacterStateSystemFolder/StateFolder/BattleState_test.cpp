// The battle state driven from its finder's report: leaving when the enemy
// goes, the approach latch, the hub strike's lock-out and the attack wait.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/IFinder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/ApproachingTarget.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/MoveToTargetState.h"

namespace {

using namespace Codebase::CharacterFolder::CharacterStateSystemFolder;
using StateFolder::ApproachingTarget;
using StateFolder::BattleState;
using StateFolder::MoveToTargetState;

class BattleStateTest : public chartest::ArenaTest {
protected:
    static BattleState& Battle(Character& c) { return *c.Root()->BattleState(); }
    static FinderFolder::IFinder& Finder(Character& c) {
        return *c.Owner().FindComponentInSubtree<FinderFolder::IFinder>();
    }
    static MoveToTargetState& Walking(Character& c) { return *c.Owner().FindComponentInSubtree<MoveToTargetState>(); }
    static ApproachingTarget& Approach(Character& c) { return *c.Owner().FindComponent<ApproachingTarget>(); }
    // Both stand where they were made, ready; a's finder reports b.
    void Engage(Character& a, Character& b) {
        a.StartBattle();
        b.StartBattle();
        // Raising the callback by hand makes the claim happen inside this call, so a test can
        // check both sides before another step runs. Both are released first because readiness for
        // battle is a condition of being fought.
        Finder(a).Finde().Invoke(&b.Owner());
    }
    // A reduction by zero takes no power away, so repeating it before each step leaves both
    // numbers as they were.
    void KeepWindowsOpen(Character& a, Character& b) {
        a.Parameters()->ReducePower(0);
        b.Parameters()->ReducePower(0);
    }
};

// The enemy's goal lies 0.2 from its place, so it would stay practically where it is even if it
// walked. The claim shows at once after the report, while the answering swing needs some steps to
// reach the animator.
TEST_F(BattleStateTest, AReportClaimsTheEnemyWhichAnswersWithOneSwing) {
    Character& player = Spawn(true, {0, 0, -3}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 0}, {0, 0, 0.2f}, 5);
    Step();
    Engage(player, enemy);
    EXPECT_TRUE(Battle(player).Active());
    EXPECT_TRUE(Battle(enemy).IsTarget().IsHeld());
    // The claim is held in the name of the object that carries the battle state, so the comparison
    // goes through the state's owner and not through the character's.
    EXPECT_TRUE(Battle(enemy).IsTarget().Occupied() == platform::Ref<platform::SceneObject>(&Battle(player).Owner()));
    EXPECT_FALSE(Battle(enemy).Active()) << "the claimed one only answers";
    EXPECT_FALSE(Walking(enemy).IsActive());
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(enemy.Root()->Animator()->State(), Codebase::Logic::AnimationFolder::AnimatorState::Attack);
    // A second character cannot claim an enemy held by a living one.
    Character& other = Spawn(true, {2, 0, -3}, {2, 0, 10}, 5);
    Step();
    Engage(other, enemy);
    EXPECT_FALSE(Battle(other).Active());
    EXPECT_FALSE(Battle(other).CurrentTarget());
}

TEST_F(BattleStateTest, AnEnemyDestroyedMidBattleEndsItAtTheNextStepAndTheCharacterWalksOn) {
    Character& player = Spawn(true, {0, 0, -3}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 0}, {0, 0, 0.2f}, 5);
    Step();
    Engage(player, enemy);
    ASSERT_TRUE(Battle(player).Active());
    ASSERT_FALSE(Walking(player).IsActive());
    // This shared pointer keeps the claim alive after its enemy is destroyed, so the test can
    // still ask whether the player let go of it.
    std::shared_ptr<Combat::IsTarget> claim = Battle(player).CurrentTarget();
    DestroyNow(enemy.Owner());
    // A frame of 0.02 seconds holds one physics step, which is all the battle state gets to notice
    // the loss.
    runtime->Step(0.02f);
    EXPECT_FALSE(Battle(player).Active());
    EXPECT_FALSE(Battle(player).CurrentTarget());
    EXPECT_FALSE(claim->IsHeld()) << "released";
    EXPECT_TRUE(Walking(player).IsActive());
    EXPECT_FALSE(Approach(player).Target());
    const float z = player.Owner().Node().Position().z;
    Run(1.0f);
    EXPECT_GT(player.Owner().Node().Position().z, z + 1.0f);
}

// The claimed enemy is 1.5 away and the other one about 1.12, the root of 1 + 0.25, so the enemy
// check prefers the other. From then on Target() names the other while the claim stays on the
// first. The end of the battle must follow the claim, since the other is still alive when the
// claimed one goes.
TEST_F(BattleStateTest, WhenTheClaimedEnemyGoesTheBattleEndsEvenIfTheEnemyCheckPickedAnother) {
    Character& player = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& claimed = Spawn(false, {1.5f, 0, 0}, {1.5f, 0, 0.2f}, 5);  // within reach, beside
    Character& other = Spawn(false, {-1.0f, 0, -0.5f}, {-1.0f, 0, -0.3f}, 5);  // nearer, behind
    Step();
    Engage(player, claimed);
    runtime->Step(0.02f);  // nothing in front: the enemy check takes the nearest
    ASSERT_TRUE(Battle(player).Active());
    ASSERT_TRUE(Battle(player).Target() == platform::Ref<platform::SceneObject>(&other.Owner()));
    DestroyNow(claimed.Owner());
    runtime->Step(0.02f);
    EXPECT_FALSE(Battle(player).Active()) << "not left standing beside nobody";
    EXPECT_TRUE(Walking(player).IsActive());
    EXPECT_FALSE(Battle(player).Target()) << "free for the next fight";
}

TEST_F(BattleStateTest, AnAnsweringSwingCutShortByAModelSwapStillLetsTheCharacterWalkOn) {
    // Beyond the enemy's own finder: it only answers.
    Character& player = Spawn(true, {0, 0, -4.5f}, {0, 0, 10}, 5);
    // The goal is 10 away, so the enemy has a real walk to take up again after its answer.
    Character& enemy = Spawn(false, {0, 0, 0}, {0, 0, -10}, 2);
    Step();
    Engage(player, enemy);
    Step();
    ASSERT_FALSE(Walking(enemy).IsActive()) << "answering";
    // The power goes from 2 to 12 in the middle of the swing. The hidden model cannot be relied on
    // to finish that swing, so walking has to resume without waiting for its end.
    enemy.Parameters()->Addition(10);  // a new power step: the swinging model is hidden
    runtime->Step(0.02f);
    EXPECT_TRUE(Walking(enemy).IsActive());
}

// At a distance of 1.4 the enemy is within reach from the start, so the approach latch must stay
// unset. The tests that start about 4.1 away show the opposite case.
TEST_F(BattleStateTest, AnEnemyFirstSeenWithinReachIsFoughtFromWhereTheCharacterStands) {
    Character& player = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 1.4f}, {0, 0, 1.6f}, 5);
    Step();
    Engage(player, enemy);
    Step();
    EXPECT_FALSE(Approach(player).Approaching());
}

TEST_F(BattleStateTest, OnceOutOfReachTheCharacterKeepsClosingInAndOnlyTurnsAboutTheVertical) {
    Character& player = Spawn(true, {0, 0, -4}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {1, 0, 0}, {1, 0, 0.2f}, 5);
    Step();
    Engage(player, enemy);
    platform::SceneNode& node = player.Owner().Node();
    // The start distance is the root of 1 + 16, about 4.12, which is out of reach and sets the
    // latch in the next step. The sideways offset of 1 forces the player to turn as well as to
    // close in.
    const float start = glm::distance(node.Position(), enemy.Owner().Node().Position());
    Step();
    ASSERT_TRUE(Approach(player).Approaching());
    Run(0.3f);
    EXPECT_LT(glm::distance(node.Position(), enemy.Owner().Node().Position()), start);
    EXPECT_NEAR(node.Forward().y, 0.0f, 1e-5f);
    // Back within reach: the latch holds.
    for (int i = 0; i < 120 && !Approach(player).OutOfRange(); ++i) Step();
    Run(0.5f);
    EXPECT_TRUE(Approach(player).Approaching());
}

TEST_F(BattleStateTest, ACharacterThatStruckAHubIgnoresLaterFindingsAndClaims) {
    Character& player = Spawn(true, {0, 0, -3}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 0}, {0, 0, 0.2f}, 5);
    Step();
    // The hub strike has to come before the report: it is what makes the player pass over an enemy
    // it would otherwise claim, as the same layout does in the first test.
    Battle(player).AttackHub();
    Engage(player, enemy);
    EXPECT_FALSE(Battle(player).Active());
    EXPECT_FALSE(Battle(enemy).IsTarget().IsHeld());
    // Claimed by the enemy, it does not answer.
    Finder(enemy).Finde().Invoke(&player.Owner());
    EXPECT_TRUE(Battle(player).IsTarget().IsHeld());
    // Ten steps are enough for a claimed character to show its answering swing in the first test,
    // so the missing Attack state here means that no answer was given.
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_NE(player.Root()->Animator()->State(), Codebase::Logic::AnimationFolder::AnimatorState::Attack);
}

TEST_F(BattleStateTest, EveryAttackArmsTheAttackWaitNotOnlyTheFirst) {
    Character& player = Spawn(true, {0, 0, 0}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 1.4f}, {0, 0, 1.6f}, 5);
    Step();
    Engage(player, enemy);
    // Counts the moments at which the wait switches on, not the steps it lasts: readings of false,
    // true, true, false, true give 2. The previous reading is kept in waiting for that comparison,
    // so it must be updated after the count.
    int armed = 0;
    bool waiting = false;
    for (int i = 0; i < 60 * 4; ++i) {
        KeepWindowsOpen(player, enemy);  // nobody dies: only the pacing is watched
        Step();
        if (Battle(player).WaiteAttack() && !waiting) ++armed;
        waiting = Battle(player).WaiteAttack();
    }
    EXPECT_TRUE(Battle(player).Active());
    EXPECT_GE(armed, 3);
}

TEST_F(BattleStateTest, ACharacterOnItsWayOutClaimsNobodyAndAnswersNobody) {
    Character& player = Spawn(true, {0, 0, -3}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {0, 0, 0}, {0, 0, 0.2f}, 5);
    Step();
    runtime->Destroy(player.Owner());  // carried out at the end of the frame
    Engage(player, enemy);
    EXPECT_FALSE(Battle(player).Active());
    EXPECT_FALSE(Battle(enemy).IsTarget().IsHeld());
    Finder(enemy).Finde().Invoke(&player.Owner());
    EXPECT_TRUE(Battle(enemy).Active()) << "the other side may still claim it";
    EXPECT_NE(player.Root()->Animator()->State(), Codebase::Logic::AnimationFolder::AnimatorState::Attack);
    // The first step ends with the destruction being carried out. The second holds a physics step
    // in which the enemy can find its target gone, so checking after the first alone could come
    // too early.
    Step();
    runtime->Step(0.02f);
    EXPECT_FALSE(Battle(enemy).Active()) << "and leaves once it is gone";
}

TEST_F(BattleStateTest, WalkingReSendsTheDestinationUntilTheRunHasStarted) {
    Character& player = Spawn(true, {0, 0, -8}, {0, 0, 10}, 5);
    Step();
    Step();  // idling
    MoveToTargetState& walking = Walking(player);
    // The state is started by hand, without releasing the character, so no battle interferes with
    // the walk.
    walking.StartState();
    auto& mover = *player.Root()->Mover();
    auto& animator = *player.Root()->Animator();
    ASSERT_NE(animator.State(), Codebase::Logic::AnimationFolder::AnimatorState::Run);
    // The targets at x 3 and x -3 make it visible which one was last sent: setting a target does
    // not by itself move the agent's destination, as the check during the run shows. The tolerance
    // of 0.3 leaves room for the agent to adjust the point.
    mover.SetTarget({3, 0, 10});
    runtime->Step(0.02f);
    EXPECT_NEAR(mover.Agent()->Destination().x, 3.0f, 0.3f) << "re-sent while not running";
    for (int i = 0; i < 30 && animator.State() != Codebase::Logic::AnimationFolder::AnimatorState::Run; ++i) Step();
    ASSERT_EQ(animator.State(), Codebase::Logic::AnimationFolder::AnimatorState::Run);
    mover.SetTarget({-3, 0, 10});
    runtime->Step(0.02f);
    EXPECT_NEAR(mover.Agent()->Destination().x, 3.0f, 0.3f) << "running: left alone";
    // The run ends (the reporter tells of another state): asking again.
    animator.EnteredState(platform::AnimatorNameToId("Idle"));
    runtime->Step(0.02f);
    EXPECT_NEAR(mover.Agent()->Destination().x, -3.0f, 0.3f) << "re-sent once the run ended";
    walking.StopState();
    EXPECT_FALSE(walking.IsActive());
}

TEST_F(BattleStateTest, AnApproachHoldsStillWhileTheAttackPlaysAndGoesOnAfterIt) {
    Character& player = Spawn(true, {0, 0, -4}, {0, 0, 10}, 5);
    Character& enemy = Spawn(false, {1, 0, 0}, {1, 0, 0.2f}, 5);
    Step();
    Engage(player, enemy);
    Step();
    ASSERT_TRUE(Approach(player).Approaching());
    auto& animator = *player.Root()->Animator();
    platform::SceneNode& node = player.Owner().Node();
    // Reporting the state by hand fixes when the attack begins and ends, independent of a real
    // swing. The position is compared exactly because even a tiny step would mean that the
    // approach went on.
    animator.EnteredState(platform::AnimatorNameToId("Attack"));
    const glm::vec3 during = node.Position();
    Step();
    EXPECT_EQ(node.Position(), during) << "no step toward the enemy during the attack";
    animator.EnteredState(platform::AnimatorNameToId("Idle"));
    Step();
    EXPECT_LT(glm::distance(node.Position(), enemy.Owner().Node().Position()),
              glm::distance(during, enemy.Owner().Node().Position()));
}

}  // namespace
