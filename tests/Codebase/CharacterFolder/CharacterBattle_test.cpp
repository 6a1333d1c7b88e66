// Two characters of opposite sides on one lane: they find each other, pair,
// fight at the attack event, and the stronger walks on with the difference.

#include <glm/glm.hpp>

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"

namespace {

// The enemy hub at the far end of the lane.
class LaneTest : public chartest::ArenaTest {
protected:
    void SetUp() override {
        extraObjects = R"(,
          {"name": "EnemyHub", "layer": 11, "position": [0, 1, 16], "scale": [3, 2, 1],
           "components": [{"type": "Platform.BoxCollider"},
                          {"type": "Codebase.CharacterHubFolder.CharacterHubLife", "_healthCount": 20}]})";
        ArenaTest::SetUp();
    }
    Codebase::CharacterHubFolder::CharacterHubLife& Hub() {
        return *env->Root("EnemyHub").FindComponent<Codebase::CharacterHubFolder::CharacterHubLife>();
    }
};

TEST_F(LaneTest, OpponentsMeetFightAtTheBlowAndTheStrongerStrikesTheHubWithTheDifference) {
    auto& player = Release(true, {0, 0, -12}, {0, 0, 16}, 10);
    auto& enemy = Release(false, {0, 0, 12}, {0, 0, -15}, 6);
    platform::Ref<Character> playerRef(&player), enemyRef(&enemy);
    // Damage lands at a swing's blow: one of the two is in its attack state.
    std::vector<bool> atBlow;
    auto attacking = [](const platform::Ref<Character>& c) {
        return c && c->Root()->Animator()->State() == Codebase::Logic::AnimationFolder::AnimatorState::Attack;
    };
    enemy.Parameters()->ChangedPower().Subscribe(
        [&](int32_t) { atBlow.push_back(attacking(playerRef) || attacking(enemyRef)); });
    bool fought = false;
    for (int i = 0; i < 60 * 12 && enemyRef; ++i) {
        Step();
        if (playerRef && playerRef->Root()->BattleState()->Active()) fought = true;
    }
    ASSERT_TRUE(playerRef);
    EXPECT_TRUE(fought);
    EXPECT_FALSE(enemyRef) << "the weaker one is destroyed";
    EXPECT_EQ(playerRef->Parameters()->Power(), 4);
    EXPECT_EQ(atBlow, std::vector<bool>{true});
    const float z = playerRef->Owner().Node().Position().z;
    Run(1.0f);
    EXPECT_GT(playerRef->Owner().Node().Position().z, z + 1.0f) << "walks on toward its target";
    for (int i = 0; i < 60 * 12 && playerRef; ++i) Step();
    EXPECT_FALSE(playerRef) << "gone after striking the hub";
    EXPECT_EQ(Hub().CurrentHealth(), 16);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Walking toward each other a little apart, the crowd's avoidance must not
// carry them past each other: their finders meet first and they fight.
class LaneOffset : public LaneTest, public ::testing::WithParamInterface<float> {};

TEST_P(LaneOffset, OpponentsALittleApartStillMeetAndFight) {
    const float dx = GetParam();
    auto& player = Release(true, {-dx / 2, 0, -12}, {-dx / 2, 0, 16}, 9);
    auto& enemy = Release(false, {dx / 2, 0, 12}, {dx / 2, 0, -15}, 4);
    platform::Ref<Character> playerRef(&player), enemyRef(&enemy);
    for (int i = 0; i < 60 * 12 && enemyRef; ++i) Step();
    EXPECT_FALSE(enemyRef);
    ASSERT_TRUE(playerRef);
    EXPECT_EQ(playerRef->Parameters()->Power(), 5);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LaneOffset, ::testing::Values(0.5f, 1.0f, 2.0f));

}  // namespace
