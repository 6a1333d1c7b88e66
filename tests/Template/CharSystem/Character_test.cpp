/*
 * Pits fighters against each other and checks their hit points, the hooks they run and the hit
 * point events they raise. Make sets a fighter's stats, wakes it so that it builds its store and
 * its damage from them, and subscribes a recorder to its event. The tests then call Attack, Kill
 * or TakeDamage and compare the return value, the counters inside the fighters and the shared list
 * of heard events. Stats have to be set before waking, since a later change does not reach a store
 * that is already built.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Template/CharSystem/Attacked.h"
#include "Template/CharSystem/Damage.h"
#include "Template/CharSystem/Exceptions/NonIntializedException.h"
#include "Template/CharSystem/Fighter.h"

using namespace Template::CharSystem;

namespace {

// A fighter with given hit points and damage that records its hooks.
class TestFighter : public Fighter {
public:
    float startHitPoint = 10.0f;
    float damage = 3.0f;
    bool noDamage = false;
    int dead = 0, kills = 0, attacks = 0, hurt = 0;

    void Wake() { WakeUp(); }
    const IDamage* MyDamage() const { return Damage().get(); }
    void SetEnableAttacked(bool v) { enableAttacked = v; }

protected:
    std::shared_ptr<IAttacked> DefineAttacked() override { return std::make_shared<Attacked>(startHitPoint); }
    std::shared_ptr<IDamage> DefineDamage() override {
        // A missing damage makes WakeUp throw, which the misuse test uses.
        if (noDamage) return nullptr;
        return std::make_shared<Template::CharSystem::Damage>(this, damage);
    }
    void OnDead(const IDamage*) override { ++dead; }
    void OnKill(Character*) override { ++kills; }
    void OnAttack(Character*) override { ++attacks; }
    void OnTakeDamage(const IDamage*) override { ++hurt; }
};

class CharacterTest : public gametest::RuntimeTest {
protected:
    // The running number gives each fighter its own object name. With wake set to false the
    // fighter stays without its store and damage, for tests of too early use.
    TestFighter& Make(float hitPoint, float damage, bool wake = true) {
        auto& f = MakeComponent<TestFighter>("fighter" + std::to_string(made_++));
        f.startHitPoint = hitPoint;
        f.damage = damage;
        if (wake) f.Wake();
        // The lambda keeps this and f by reference, so both must outlive the last event the
        // fighter raises.
        f.attackedHandle().Subscribe([this, &f](const IDamage*, float hp) { heard.push_back({&f, hp}); });
        return f;
    }
    struct Heard {
        const Character* who;
        float hitPoint;
        // Lets whole event lists be compared at once: fighters by address, hit points exactly,
        // which works because the expected values are small whole numbers.
        bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    int made_ = 0;
};

TEST_F(CharacterTest, HitsTakeTheDamageOnceEachAndTheOneThatReachesZeroKillsOnce) {
    auto& attacker = Make(100, 4);
    auto& victim = Make(10, 0);
    struct Step {
        bool accepted;
        float hitPoint;
        bool dead;
    };
    // 10 -> 6 -> 2 -> 0 (clamped) -> refused.
    const Step steps[] = {{true, 6, false}, {true, 2, false}, {true, 0, true}, {false, 0, true}};
    for (const Step& s : steps) {
        EXPECT_EQ(attacker.Attack(&victim, 0.5f), s.accepted) << "deltaTime does not scale the hit";
        EXPECT_FLOAT_EQ(victim.hitPoint(), s.hitPoint);
        EXPECT_EQ(victim.isDead(), s.dead);
    }
    // Three of the four attacks land, so the hurt and attack counters stop at 3 and the refused
    // fourth adds no event.
    EXPECT_EQ(victim.dead, 1);
    EXPECT_EQ(victim.hurt, 3);
    EXPECT_EQ(attacker.kills, 1);
    EXPECT_EQ(attacker.attacks, 3);
    EXPECT_EQ(heard, (std::vector<Heard>{{&victim, 6}, {&victim, 2}, {&victim, 0}}));
}

TEST_F(CharacterTest, AHitThatBringsHitPointsToExactlyZeroKills) {
    auto& victim = Make(6, 0);
    auto& attacker = Make(10, 6);
    // 6 - 6 = 0, so reaching zero is already death. TakeDamage is called directly, without going
    // through Attack.
    EXPECT_TRUE(victim.TakeDamage(attacker.MyDamage()));
    EXPECT_TRUE(victim.isDead());
    EXPECT_EQ(victim.dead, 1);
    EXPECT_EQ(heard, (std::vector<Heard>{{&victim, 0}}));
}

TEST_F(CharacterTest, TheHitPointStoreOnlyClampsAtZero) {
    auto& fighter = Make(1, 2);
    Attacked store(10);
    // The second argument scales the damage: 10 - 2 x 1 = 8, then 8 - 2 x 0.5 = 7, and the last
    // hit of 2 x 100 = 200 stops at 0.
    store.TakeDamage(*fighter.MyDamage(), 1.0f);
    EXPECT_FLOAT_EQ(store.hitPoint(), 8.0f) << "10 hit by 2 leaves 8";
    store.TakeDamage(*fighter.MyDamage(), 0.5f);
    EXPECT_FLOAT_EQ(store.hitPoint(), 7.0f);
    store.TakeDamage(*fighter.MyDamage(), 100.0f);
    EXPECT_FLOAT_EQ(store.hitPoint(), 0.0f);
}

TEST_F(CharacterTest, ADeadOrProtectedCharacterRefusesHitsAndKills) {
    auto& attacker = Make(10, 1);
    auto& victim = Make(10, 1);
    victim.SetEnableAttacked(false);
    EXPECT_FALSE(attacker.Attack(&victim, 1));
    EXPECT_FALSE(attacker.Kill(&victim));
    EXPECT_FLOAT_EQ(victim.hitPoint(), 10);
    victim.SetEnableAttacked(true);
    EXPECT_TRUE(attacker.Kill(&victim));
    EXPECT_EQ(attacker.kills, 1);
    // A kill drops the victim from 10 to 0 in one event. It counts as a kill but not as an attack,
    // so attacks is still 0 at the end.
    EXPECT_EQ(heard, (std::vector<Heard>{{&victim, 0}}));
    heard.clear();
    EXPECT_FALSE(attacker.Attack(&victim, 1)) << "the victim was already dead";
    EXPECT_FALSE(attacker.Kill(&victim));
    EXPECT_FALSE(victim.TakeDamage(attacker.MyDamage()));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(attacker.kills, 1);
    EXPECT_EQ(attacker.attacks, 0);
    EXPECT_FALSE(victim.Attack(&attacker, 1)) << "a dead fighter does not attack";
}

TEST_F(CharacterTest, WithAttackDisabledAFighterNeitherHitsNorKills) {
    auto& attacker = Make(10, 1);
    auto& victim = Make(10, 1);
    // This switch sits on the attacking side, while enableAttacked protects the one being hit.
    attacker.SetEnableAttack(false);
    EXPECT_FALSE(attacker.AllowAttack());
    EXPECT_FALSE(attacker.Attack(&victim, 1));
    EXPECT_FALSE(attacker.Kill(&victim));
    EXPECT_FLOAT_EQ(victim.hitPoint(), 10);
}

TEST_F(CharacterTest, MisuseRaisesTheKitsErrors) {
    auto& early = Make(10, 1, false);
    auto& ready = Make(10, 1);
    // The try block is used where the message is checked as well as the type; ADD_FAILURE covers
    // the case where nothing is thrown.
    try {
        early.TakeDamage(ready.MyDamage());
        ADD_FAILURE() << "no error";
    } catch (const Exceptions::NonIntializedException& e) {
        EXPECT_STREQ(e.what(), "The character is didn't intialized please Call WakeUp() method before use this class.");
    }
    EXPECT_THROW(early.Attack(&ready, 1), Exceptions::NonIntializedException);
    EXPECT_THROW(early.Killed(ready.MyDamage()), Exceptions::NonIntializedException);
    try {
        ready.TakeDamage(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "The damage has a null value!...");
    }
    try {
        ready.Attack(nullptr, 1);
        ADD_FAILURE() << "no error";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "The attacked has a null value!...");
    }
    EXPECT_THROW(Template::CharSystem::Damage(nullptr, 1), platform::ArgumentNullException);
    auto& broken = Make(10, 1, false);
    broken.noDamage = true;
    EXPECT_THROW(broken.Wake(), platform::NullReferenceException);
}

TEST_F(CharacterTest, WakeUpSetsUpOnlyOnce) {
    auto& f = Make(10, 1);
    auto& attacker = Make(10, 4);
    // The hit comes before the second wake: 10 - 4 = 6, so a rebuilt store would show 99 instead.
    attacker.Attack(&f, 1);
    f.startHitPoint = 99;
    f.Wake();
    EXPECT_TRUE(f.isInited());
    EXPECT_FLOAT_EQ(f.hitPoint(), 6) << "a second WakeUp does not rebuild the store";
}

}  // namespace
