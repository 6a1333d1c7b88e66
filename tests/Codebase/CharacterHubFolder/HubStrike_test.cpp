// A character bumping into a hub strikes it once, at its attack blow, with
// its whole power; which hubs it can touch is the layer matrix's.

#include <string>

#include <gtest/gtest.h>

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/HubCharacterAttackLogic.h"
#include "Codebase/Logic/AnimationFolder/AnimatorEventProvider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using Codebase::CharacterHubFolder::CharacterHubLife;
using Codebase::CharacterHubFolder::HubCharacterAttackLogic;

// Contacts and blows are called by hand, so the tests decide their order and do not depend on
// movement or on the timing of the attack animation.
class HubStrikeTest : public chartest::ArenaTest {
protected:
    void SetUp() override {
        // The text starts with a comma because it is appended to the arena's own objects, and it
        // must be set before the base set-up loads them.
        extraObjects = R"(, {"id": "hub", "template": "templates/Battle/EnemyHub.json", "name": "Enemy Hub", "position": [0, 0, 14]})";
        ArenaTest::SetUp();
        Step();  // the hub's life announces its health
        hub = runtime->FindFirstComponent<CharacterHubLife>();
    }
    // Just the collider is filled in; through it the handler reaches the object that was touched.
    static platform::Contact ContactWith(platform::SceneObject& other) {
        platform::Contact c;
        c.collider = other.FindComponent<platform::Collider>();
        return c;
    }
    void Bump(Character& c) { c.Owner().FindComponent<HubCharacterAttackLogic>()->OnContactBegin(ContactWith(hub->Owner())); }
    // Raises the attack event that the animation would otherwise raise at its blow.
    void Blow(Character& c) { c.Root()->Animator()->EventProvider()->OnAttack(); }

    CharacterHubLife* hub = nullptr;
};

TEST_F(HubStrikeTest, TheBlowTakesTheWholePowerFromTheHubAndRemovesTheCharacter) {
    // Held by a reference that turns null, since the character is destroyed by the strike and a
    // plain one would dangle at the last check.
    platform::Ref<Character> c(&Release(true, {0, 0, 8}, {0, 0, 14}, 30));
    Bump(*c);
    EXPECT_TRUE(c->Owner().FindComponent<HubCharacterAttackLogic>()->IsAttack());
    EXPECT_EQ(hub->CurrentHealth(), 100) << "nothing before the blow";
    Blow(*c);
    EXPECT_EQ(hub->CurrentHealth(), 70);
    Step();
    EXPECT_EQ(c, nullptr);
}

// No frame runs between the calls, so the character still exists at the second blow. Its power of
// 10 must be taken once: 90 and not 80.
TEST_F(HubStrikeTest, ACharacterBumpingTwiceStrikesOnce) {
    auto& c = Release(true, {0, 0, 8}, {0, 0, 14}, 10);
    Bump(c);
    Bump(c);
    Blow(c);
    Blow(c);
    EXPECT_EQ(hub->CurrentHealth(), 90);
}

TEST_F(HubStrikeTest, AHubGoneBeforeTheBlowLeavesTheCharacterStanding) {
    platform::Ref<Character> c(&Release(true, {0, 0, 8}, {0, 0, 14}, 10));
    Bump(*c);
    // From here the fixture's hub pointer dangles, so the checks below look at the character
    // alone. With its target gone the blow must neither throw nor use the character up.
    DestroyNow(hub->Owner());
    Blow(*c);
    Step();
    EXPECT_NE(c, nullptr);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

// Reads the project's collision matrix itself, because the direct calls above would pass even if
// bodies and hubs could never meet.
TEST_F(HubStrikeTest, BodiesTouchOnlyTheOpposingHubsAndFindersOnlyTheOpposingBodies) {
    const auto& layers = runtime->GetSubsystem<platform::PhysicsWorld>().Settings();
    auto layer = [&](const char* name) { return layers.LayerIndex(name); };
    const int player = layer("Player"), enemy = layer("Enemy"), playerHub = layer("PlayerHub"), enemyHub = layer("EnemyHub"),
              panel = layer("Panel"), obstacle = layer("Obstacle"), playerFinder = layer("PlayerFinder"),
              enemyFinder = layer("EnemyFinder"), ground = layer("Ground");
    EXPECT_FALSE(layers.LayersCollide(player, playerHub));
    EXPECT_TRUE(layers.LayersCollide(player, enemyHub));
    EXPECT_FALSE(layers.LayersCollide(enemy, enemyHub));
    EXPECT_TRUE(layers.LayersCollide(enemy, playerHub));
    for (int body : {player, enemy}) {
        EXPECT_TRUE(layers.LayersCollide(body, panel));
        EXPECT_TRUE(layers.LayersCollide(body, obstacle));
    }
    // The enemy layer is left out of this list, as it is the single one the player's finder has to
    // meet. The finder's own layer is included, so finders ignore each other.
    for (int other : {ground, player, playerHub, enemyHub, panel, obstacle, playerFinder, enemyFinder})
        EXPECT_FALSE(layers.LayersCollide(playerFinder, other)) << other;
    EXPECT_TRUE(layers.LayersCollide(playerFinder, enemy));
    EXPECT_TRUE(layers.LayersCollide(enemyFinder, player));
}

}  // namespace
