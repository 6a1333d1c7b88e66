/*
 * Checks who owns a particle effect once the object it came from is destroyed. A parameterized
 * test plays an effect in three ways, destroys the source, then follows particle count, position
 * and fading until the effect has removed its own object. A second test covers the opposite cases:
 * an effect still attached goes with its parent, and one placed at the root stays for another
 * play. Destruction takes effect during a frame, so object references are taken before the first
 * step.
 */
#include <functional>
#include <ostream>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "AnimationFixture.h"
#include "platform/animation/ParticleBurst.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// A character at (5, 0, 0) with a dust effect under it (no destroyWhenDone:
// detaching alone must be enough), an obstacle, and an inactive break-effect
// template that plays itself when copied.
const char* kScene = R"({"name": "Hero", "position": [5, 0, 0], "children": [{"name": "Dust", "components": [
        {"type": "Platform.ParticleBurst", "count": 12, "lifetime": 1, "speed": 2}]}]},
    {"name": "Obstacle", "position": [-3, 0, 0]},
    {"name": "BreakFx", "active": false, "components": [
        {"type": "Platform.ParticleBurst", "count": 8, "lifetime": 1, "speed": 2, "playOnEnable": true,
         "destroyWhenDone": true}]})";

class ParticleTest : public animtest::AnimationTest {
protected:
    // The runtime must exist before the scene can load, so the base runs first.
    void SetUp() override {
        AnimationTest::SetUp();
        Load(kScene);
    }
    ParticleSystem& Particles() { return rt->GetSubsystem<ParticleSystem>(); }
    // Reached as Hero's first child, so it works only while the dust is still attached; the cases
    // keep their own reference before detaching it.
    SceneObject& Dust() { return Obj("Hero").Node().Child(0).Owner(); }
};

// One way of handing an effect over, with the number of particles and the place they must start
// from.
struct HandOver {
    const char* name;
    // Plays the effect and destroys the object it came from; returns the effect's object.
    std::function<SceneObject&(ParticleTest&, SceneObject& hero, SceneObject& obstacle, SceneObject& fx,
                               Runtime& rt)>
        play;
    size_t count;
    glm::vec3 origin;
};

void PrintTo(const HandOver& h, std::ostream* os) { *os << h.name; }

class ParticleHandOverTest : public ParticleTest, public ::testing::WithParamInterface<HandOver> {};

}  // namespace

TEST_P(ParticleHandOverTest, TheEffectOutlivesItsObjectThenCleansItselfUp) {
    SceneObject& effect = GetParam().play(*this, Obj("Hero"), Obj("Obstacle"), Obj("BreakFx"), *rt);
    Ref<SceneObject> effectRef(&effect);
    // Both are still found here although one has been destroyed already, because removal waits for
    // the frame. A Ref then compares equal to null once its object is gone.
    Ref<SceneObject> hero(&Obj("Hero")), obstacle(&Obj("Obstacle"));
    Frames(1);
    EXPECT_TRUE(hero == nullptr || obstacle == nullptr);  // the object it came from is gone
    // The count also shows that the particles were not removed along with the source object.
    ASSERT_EQ(Particles().ParticleCount(), GetParam().count);
    // The bound is 2 * 0.25 + 4 * 0.25 * 0.25 = 0.75, plus a little for rounding. Particles
    // started at the wrong place, such as the world origin, would lie far outside it.
    Particles().ForEachParticle([&](const Particle& p) {
        // speed 2 for 0.25 s, plus gravity 4 for one step of 0.25 s
        EXPECT_LE(glm::length(p.position - GetParam().origin), 2.0f * 0.25f + 4.0f * 0.25f * 0.25f + 1e-4f);
        EXPECT_LT(p.color.a, 1.0f);  // fading
    });
    Frames(1);  // 0.5 s: every particle lives at least 0.7 s
    EXPECT_EQ(Particles().ParticleCount(), GetParam().count) << "still playing half way";
    ASSERT_TRUE(effectRef != nullptr);
    // The clock reaches 1.25 s, beyond the lifetime of 1.
    Frames(3);  // past the longest lifetime
    EXPECT_EQ(Particles().ParticleCount(), 0u);
    // The object goes only after its last particle, so it gets a further frame.
    Frames(1);
    EXPECT_TRUE(effectRef == nullptr) << "the finished effect removed its object";
}

INSTANTIATE_TEST_SUITE_P(
    GameEffects, ParticleHandOverTest,
    ::testing::Values(
        HandOver{"DustDetachedThenPlayed",
                 [](ParticleTest&, SceneObject& hero, SceneObject&, SceneObject&, Runtime& rt) -> SceneObject& {
                     SceneObject& dust = hero.Node().Child(0).Owner();
                     // Detaching keeps the world position: the dust stays at (5, 0, 0), where the
                     // case expects its particles.
                     dust.Node().SetParent(nullptr);
                     dust.FindComponent<ParticleBurst>()->Play();
                     rt.Destroy(hero);
                     return dust;
                 },
                 12, {5, 0, 0}},
        HandOver{"DustPlayedThenDetached",
                 [](ParticleTest&, SceneObject& hero, SceneObject&, SceneObject&, Runtime& rt) -> SceneObject& {
                     SceneObject& dust = hero.Node().Child(0).Owner();
                     dust.FindComponent<ParticleBurst>()->Play();
                     // The reverse order: the burst is already playing when it loses its parent,
                     // and must clean up just the same.
                     dust.Node().SetParent(nullptr);
                     rt.Destroy(hero);
                     return dust;
                 },
                 12, {5, 0, 0}},
        HandOver{"BreakEffectCopiedAsTheObstacleGoes",
                 [](ParticleTest&, SceneObject&, SceneObject& obstacle, SceneObject& fx, Runtime& rt) -> SceneObject& {
                     // The position is read while the obstacle still exists. Copying leaves the
                     // template itself unplayed for the next use.
                     SceneObject& copy = rt.Copy(fx, obstacle.Node().Position(), glm::quat(1, 0, 0, 0));
                     // The copy is inactive like its template; activating it is what starts the
                     // effect through playOnEnable.
                     copy.SetActive(true);
                     rt.Destroy(obstacle);
                     return copy;
                 },
                 8, {-3, 0, 0}}),
    [](const ::testing::TestParamInfo<HandOver>& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, AnAttachedEffectGoesWithItsObjectAndAPlacedOneStaysForTheNextPlay) {
    Dust().FindComponent<ParticleBurst>()->Play();
    // The dust is still a child here, so it is destroyed together with the hero.
    rt->Destroy(Obj("Hero"));
    Frames(1);
    EXPECT_EQ(Particles().ParticleCount(), 0u);  // destroyed with the character

    // A burst placed at the root was never detached: it stays to be played again.
    Load(R"({"name": "Fountain", "components": [{"type": "Platform.ParticleBurst", "count": 4, "lifetime": 0.5}]})");
    ParticleBurst& fountain = *Obj("Fountain").FindComponent<ParticleBurst>();
    Ref<SceneObject> ref(&Obj("Fountain"));
    fountain.Play();
    // One second, twice the lifetime of 0.5, so the burst has finished.
    Frames(4);
    EXPECT_FALSE(fountain.IsPlaying());
    ASSERT_TRUE(ref != nullptr);
    // Playing again emits at once, so the four particles are counted without another frame.
    fountain.Play();
    EXPECT_EQ(Particles().ParticleCount(), 4u);
}
