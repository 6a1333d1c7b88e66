// Finders on hand-made objects: a player-side finder volume, and enemy
// bodies (the Enemy component next to a kinematic body collider) moved in
// and out by the test.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/EnemyFinder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/PlayerFinder.h"

#include <string>
#include <vector>

#include "Engine/RuntimeFixture.h"

namespace {

using namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder;

// Builds the JSON of one scene object whose capsule stands on its origin, the centre of 0.9 being
// half the height of 1.8. An empty kind adds no finder-side component, which gives a solid body
// that is no character. The caller supplies the commas between objects.
std::string Body(const std::string& name, const std::string& kind, int layer, float x) {
    std::string comps = R"({"type": "Platform.CapsuleCollider", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]},
                           {"type": "Platform.RigidBody", "isKinematic": true})";
    if (!kind.empty()) comps += R"(, {"type": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.)" + kind + "\"}";
    return R"({"name": ")" + name + R"(", "layer": )" + std::to_string(layer) + R"(, "position": [)" +
           std::to_string(x) + R"(, 0, 0], "components": [)" + comps + "]}";
}

class FinderTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        gametest::RuntimeTest::SetUp();
        env->LoadObjects(R"({"name": "Finder", "layer": 14, "components": [
              {"type": "Platform.SphereCollider", "isTrigger": true, "radius": 3, "center": [0, 1, 0]},
              {"type": "Platform.RigidBody", "isKinematic": true},
              {"type": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.PlayerFinder",
               "Radius": 2.5, "LayerMask": ["Enemy"]}]},)" +
                         Body("EnemyA", "Enemy", 9, 20) + "," + Body("EnemyB", "Enemy", 9, 30) + "," +
                         Body("Waiting", "Enemy", 9, 40) + "," + Body("Rock", "", 9, 50) + "," +
                         Body("Friend", "Player", 9, 60));
        // Waiting is absent from this list, so it stays a character that is not ready for battle.
        // Rock has no Character component, so the lookup yields null and the if skips it.
        for (const char* n : {"EnemyA", "EnemyB", "Rock", "Friend"})
            if (auto* c = Obj(n).FindComponent<Codebase::CharacterFolder::Character>()) c->StartBattle();
        Finder().Finde().Subscribe([this](platform::SceneObject* o) { reports.push_back(o->Name()); });
    }
    platform::SceneObject& Obj(const std::string& name) { return env->Root(name); }
    PlayerFinder& Finder() { return *Obj("Finder").FindComponent<PlayerFinder>(); }
    void MoveTo(const std::string& name, float x) { Obj(name).Node().SetPosition({x, 0, 0}); }
    // One frame holding exactly one physics step.
    void Tick() { runtime->Step(0.02f); }
    void Seconds(float s) {
        // Fifty ticks make a second, and adding 0.5 rounds to the nearest count instead of cutting
        // down: 3.2 seconds become 160 ticks even if the float product falls just short of 160.
        for (int i = 0; i < static_cast<int>(s * 50.0f + 0.5f); ++i) Tick();
    }
    std::vector<std::string> reports;
};

TEST_F(FinderTest, EnteringAndLeavingAreReportedAlikeWithFiveDeafSecondsAfterEach) {
    MoveTo("EnemyA", 1.5f);
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"EnemyA"});
    EXPECT_TRUE(Finder().IsWaite());
    Seconds(5.1f);
    EXPECT_FALSE(Finder().IsWaite());
    MoveTo("EnemyA", 20);
    Tick();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(reports, (std::vector<std::string>{"EnemyA", "EnemyA"})) << "leaving is reported like entering";
}

TEST_F(FinderTest, ASecondEnemyWithinFiveSecondsIsNotReported) {
    MoveTo("EnemyA", 1.5f);
    Tick();
    Seconds(2.0f);
    MoveTo("EnemyB", -1.5f);
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"EnemyA"});
    // 2.0 and 3.2 seconds make 5.2 since the report of EnemyA, just past the pause. EnemyB has
    // stood inside since the 2.0 mark, and the end of the pause brings no late report of it; its
    // first one comes from leaving.
    Seconds(3.2f);
    MoveTo("EnemyB", 30);  // leaves after the pause: heard
    Tick();
    EXPECT_EQ(reports, (std::vector<std::string>{"EnemyA", "EnemyB"}));
}

TEST_F(FinderTest, WaitingNonCharactersOwnSideAndSwitchedOffAreNotReported) {
    MoveTo("Waiting", 1.5f);  // not released: not ready for battle
    MoveTo("Rock", -1.5f);
    Tick();
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(Finder().IsWaite()) << "nothing reported, no pause";
    // EnemyA enters while checking is off and leaves once it is on again, so the two moves give
    // one report.
    Finder().StopCheck();
    MoveTo("EnemyA", 1.0f);
    Tick();
    EXPECT_TRUE(reports.empty());
    Finder().StartCheck();
    MoveTo("EnemyA", 20);
    Tick();
    EXPECT_EQ(reports, std::vector<std::string>{"EnemyA"});
}

// Destroy files a request, so during this physics step EnemyA still exists, is released and
// overlaps the volume. The finder has to take the pending destruction into account to stay silent.
TEST_F(FinderTest, ACharacterWhoseDestructionIsUnderWayIsNotReported) {
    MoveTo("EnemyA", 1.5f);
    runtime->Destroy(Obj("EnemyA"));  // requested before this frame's physics step
    Tick();
    EXPECT_TRUE(reports.empty());
}

// Hears every trigger enter of its object.
class TriggerEar : public platform::Behaviour {
public:
    int enters = 0;
    void OnTriggerBegin(platform::Collider&) override { ++enters; }
};

// While deaf the volume is muted, unless something else listens there: a
// component of its object, or whoever took the observer's own callbacks.
TEST_F(FinderTest, TheVolumeIsMutedWhileDeafUnlessSomethingElseListens) {
    platform::Collider& volume = *Obj("Finder").FindComponent<platform::Collider>();
    MoveTo("EnemyA", 1.5f);
    Tick();
    EXPECT_TRUE(volume.CallbacksMuted()) << "deaf after a report";
    Seconds(5.1f);
    EXPECT_FALSE(volume.CallbacksMuted());
    Finder().StopCheck();
    EXPECT_TRUE(volume.CallbacksMuted());
    Finder().StartCheck();
    EXPECT_FALSE(volume.CallbacksMuted());

    TriggerEar& ear = Obj("Finder").AddComponent<TriggerEar>();
    Finder().StopCheck();
    EXPECT_FALSE(volume.CallbacksMuted()) << "a listener beside it";
    MoveTo("EnemyB", -1.5f);
    Tick();
    EXPECT_EQ(ear.enters, 1);
    // The tick carries out the destruction of the ear. Checking is already off at this point, so
    // it is switched on and off again to make the finder decide about muting anew.
    runtime->Destroy(&ear);
    Tick();
    Finder().StartCheck();
    Finder().StopCheck();
    EXPECT_TRUE(volume.CallbacksMuted());

    std::vector<std::string> enters;
    // Asking for the callback is enough to lift the mute at once, with checking still off. This
    // raw callback passes on Waiting, which the finder's own reports leave out.
    Finder().TriggerEnter().Subscribe([&](platform::Collider* c) { enters.push_back(c->Owner().Name()); });
    EXPECT_FALSE(volume.CallbacksMuted()) << "its callbacks handed out";
    MoveTo("Waiting", 1.0f);
    Tick();
    EXPECT_EQ(enters, std::vector<std::string>{"Waiting"});
    EXPECT_EQ(reports.size(), 1u) << "still switched off";
}

struct QueryCase {
    const char* name;
    float enemyX, rockX, friendX;  // 20+ is far away
    bool found;
};

class EnemyQuery : public FinderTest, public ::testing::WithParamInterface<QueryCase> {};

// The three bodies share layer 9, so the layer cannot tell them apart. With the enemy at 2 and the
// rock at 1, both within the radius of 2.5, the answer is no. No step runs after the moves, so the
// query must see the positions just set.
TEST_P(EnemyQuery, DecidesFromTheNearestColliderOnly) {
    const QueryCase& c = GetParam();
    MoveTo("EnemyA", c.enemyX);
    MoveTo("Rock", c.rockX);
    MoveTo("Friend", c.friendX);
    // The pointer is both argument and result. It starts out non-null, so the null expected in the
    // cases without a find proves that the call cleared it.
    platform::SceneObject* target = &Obj("Finder");
    EXPECT_EQ(Finder().CheckEnemiesAround(target), c.found);
    EXPECT_EQ(target, c.found ? &Obj("EnemyA") : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Slots, EnemyQuery,
                         ::testing::Values(QueryCase{"EnemyNearest", 1.0f, 2.0f, 40, true},
                                           QueryCase{"NonCharacterNearest", 2.0f, 1.0f, 40, false},
                                           QueryCase{"OwnSideNearest", 2.0f, 40, 1.0f, false},
                                           QueryCase{"NobodyAround", 20, 50, 60, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
