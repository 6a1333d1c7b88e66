// Physics costs: one fixed step with many moving kinematic capsules and some
// triggers (engine and raw Bullet doing the same collision work: move, step,
// find touching pairs, compare with the previous step), adding many bodies at
// one spot, battle-like fighters (character capsule on a kinematic body with
// a finder trigger on a child) moving once per frame, and removing colliders
// that have many pairs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace platform;

namespace {

constexpr int kTriggers = 50;
// Capsules walk at 3 m/s, so one step moves each of them 0.06 m.
constexpr float kDt = 0.02f;

// Capsule i walks along z in lane x; triggers are strips across the arena.
glm::vec3 CapsuleStart(int i, int n) {
    const int lanes = 25;  // 0.8 m apart: capsules of radius 0.3 pass without touching
    // Both divisions by lanes are integer divisions: i / lanes is the row, and (n + lanes - 1) /
    // lanes is the row count rounded up. 500 capsules make 20 rows 3 m apart, and 2,000 make 80
    // rows 0.75 m apart, still more than the 0.6 m capsule width. All capsules move at the same
    // speed, so these gaps hold for the whole run.
    return {-10.0f + 20.0f * (i % lanes) / lanes, 1.0f, -30.0f + 60.0f * (i / lanes) / ((n + lanes - 1) / lanes)};
}
// Strips stand 58 / 50 = 1.16 m apart. A capsule of radius 0.3 touches a strip 0.4 m thick while
// their centres are within 0.5 m along z, so it touches at most one strip at a time and keeps
// entering and leaving them as it walks.
glm::vec3 TriggerPosition(int k) { return {0.0f, 1.0f, -29.0f + 58.0f * k / kTriggers}; }
// Takes off one arena length at most, which is enough because a step is far shorter than 60 m:
// 30.03 becomes -29.97.
float Wrap(float z) { return z > 30.0f ? z - 60.0f : z; }

// Times the position updates together with the physics step. The raw Bullet benchmark below
// repeats the same layout, sizes and speed, so a change to one must be made in the other or their
// times no longer compare.
void BM_PhysicsStep_Engine(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-physics");
    std::vector<SceneObject*> movers;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = rt->CreateObject("Capsule");
        o.Node().SetPosition(CapsuleStart(i, n));
        o.AddComponent<RigidBody>().SetKinematic(true);
        auto& c = o.AddComponent<CapsuleCollider>();
        c.SetRadius(0.3f);
        c.SetHeight(1.8f);
        movers.push_back(&o);
    }
    for (int k = 0; k < kTriggers; ++k) {
        SceneObject& o = rt->CreateObject("Trigger");
        o.Node().SetPosition(TriggerPosition(k));
        auto& b = o.AddComponent<BoxCollider>();
        b.SetSize({20.0f, 2.0f, 0.4f});
        b.SetIsTrigger(true);
    }
    PhysicsWorld& world = rt->GetSubsystem<PhysicsWorld>();
    auto frame = [&] {
        for (SceneObject* o : movers) {
            glm::vec3 p = o->Node().Position();
            p.z = Wrap(p.z + 3.0f * kDt);
            o->Node().SetPosition(p);
        }
        world.OnPhysicsStep(kDt);
    };
    // Warm up until every capsule has wrapped once: scratch lists are full size.
    for (int i = 0; i < 1100; ++i) frame();
    // The 1,100 warm-up frames carry each capsule 66 m, more than the 60 m arena. Counting comes
    // after them and before the timed loop, so neither first-time growth nor the benchmark
    // library's own allocations enter the average.
    const long before = bench::Allocations();
    for (int i = 0; i < 100; ++i) frame();
    state.counters["allocs_per_step"] = static_cast<double>(bench::Allocations() - before) / 100.0;
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(world.PairCount());
    }
    state.counters["pairs"] = static_cast<double>(world.PairCount());
}
BENCHMARK(BM_PhysicsStep_Engine)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The world keeps pointers to the configuration, dispatcher, broadphase and solver, so they
    // are declared before it and destroyed after it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    // With deferral on, the tree broadphase does not search for pairs when a proxy is added or
    // moved, but does it in one go during the collision pass.
    broadphase.m_deferedcollide = true;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    // Bullet then refreshes the bounds of active objects only, so a moving body that fell asleep
    // would keep stale bounds and miss its pairs.
    world.setForceUpdateAllAabbs(false);
    // Bullet's capsule height leaves out the round ends: 1.2 + 2 * 0.3 gives the 1.8 m set in the
    // engine benchmark. The box below takes half extents, so 10, 1 and 0.2 stand for 20 x 2 x 0.4.
    btCapsuleShape capsule(0.3f, 1.2f);
    btBoxShape box(btVector3(10.0f, 1.0f, 0.2f));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btCollisionObject>> triggers;
    std::vector<btVector3> positions;
    for (int i = 0; i < n; ++i) {
        const glm::vec3 p = CapsuleStart(i, n);
        // Zero mass with no motion state: Bullet never integrates the body, and its pose comes
        // only from the setWorldTransform calls in the loop.
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &capsule);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must come before the body is added. Bullet puts a zero-mass body to sleep on adding it,
        // but that does not override this state, so the capsule stays active and its bounds follow
        // each move.
        body->setActivationState(DISABLE_DEACTIVATION);
        // Moving bodies pair with each other and with triggers, as in the engine.
        world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Stays parallel to bodies: the timed loop uses one index for both.
        positions.emplace_back(p.x, p.y, p.z);
        bodies.push_back(std::move(body));
    }
    for (int k = 0; k < kTriggers; ++k) {
        const glm::vec3 p = TriggerPosition(k);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&box);
        btTransform t;
        t.setIdentity();
        t.setOrigin(btVector3(p.x, p.y, p.z));
        o->setWorldTransform(t);
        // No contact response keeps the overlap test and its manifold but pushes nothing apart,
        // which is what makes this object a trigger.
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Taking the static bit out of the mask stops the strips from pairing with one another, so
        // they meet only the capsules.
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        triggers.push_back(std::move(o));
    }
    // previous stays sorted from one iteration to the next, as the set differences need. All four
    // lists live outside the loop so that their capacity is reused.
    std::vector<uint64_t> previous, current, begun, ended;
    for (auto _ : state) {
        for (size_t i = 0; i < bodies.size(); ++i) {
            btVector3& p = positions[i];
            p.setZ(Wrap(p.z() + 3.0f * kDt));
            btTransform t;
            t.setIdentity();
            t.setOrigin(p);
            bodies[i]->setWorldTransform(t);
        }
        // Zero substeps makes Bullet run a single step of exactly kDt. Otherwise it would gather
        // time and split it into its own fixed steps, and an iteration might do no collision work
        // or do it more than once.
        world.stepSimulation(kDt, 0);
        current.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(m);
            // A manifold can exist for a pair that is merely close, or hold no points at all. The
            // pair counts as touching only if some point is penetrating (negative distance) or at
            // most 1 mm apart.
            bool touching = false;
            for (int p = 0; p < man->getNumContacts() && !touching; ++p)
                touching = man->getContactPoint(p).getDistance() <= 1e-3f;
            if (!touching) continue;
            auto a = reinterpret_cast<uintptr_t>(man->getBody0()), b = reinterpret_cast<uintptr_t>(man->getBody1());
            // Taking the smaller address first gives a pair the same key whichever way round the
            // manifold lists its bodies. Without this, a lasting pair could show up as one ended
            // and one begun.
            current.push_back((static_cast<uint64_t>(std::min(a, b)) << 20) ^ std::max(a, b));
        }
        // Manifold order can change between steps, and set_difference needs both inputs sorted.
        std::sort(current.begin(), current.end());
        begun.clear();
        ended.clear();
        // With previous {B, C} and current {A, B}, begun becomes {A} and ended becomes {C}.
        std::set_difference(current.begin(), current.end(), previous.begin(), previous.end(), std::back_inserter(begun));
        std::set_difference(previous.begin(), previous.end(), current.begin(), current.end(), std::back_inserter(ended));
        // The swap hands this step's sorted keys on without copying, and the old buffer is cleared
        // and refilled in the next step.
        previous.swap(current);
        benchmark::DoNotOptimize(begun.data());
        benchmark::DoNotOptimize(ended.data());
    }
    // After the last swap, previous holds the pairs of the final step.
    state.counters["pairs"] = static_cast<double>(previous.size());
    // bodies and triggers are declared after the world and so are destroyed before it. They must
    // leave it first, or the world's destructor would follow dangling pointers.
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& t : triggers) world.removeCollisionObject(t.get());
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The samples are adds 0 to 49 and 2950 to 2999. kBodies must be at least twice kSample for them
// not to overlap.
constexpr int kBodies = 3000, kSample = 50;

// Average microseconds of the first and of the last kSample of kBodies adds.
struct AddCosts {
    double first = 0, last = 0;
};
// Calls addOne once per index in rising order and times every call by itself, so that late adds,
// made into a full world, can be told from early ones.
template <class AddOne>
AddCosts TimeAdds(AddOne addOne) {
    AddCosts c;
    for (int i = 0; i < kBodies; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        addOne(i);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        if (i < kSample) c.first += us;
        if (i >= kBodies - kSample) c.last += us;
    }
    c.first /= kSample;
    c.last /= kSample;
    return c;
}

// first and last are sums of one average per iteration, so dividing by the iterations gives the
// mean over runs. The ratio needs no such division; near 1 it means that an add costs the same
// however many bodies are already there.
void ReportAdds(benchmark::State& state, double first, double last) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_add_us"] = first / runs;
    state.counters["last_add_us"] = last / runs;
    state.counters["last_over_first"] = last / first;
}

// Cost of single adds, early and late, when 3,000 bodies share one spot.
void BM_AddBodiesAtOneSpot(benchmark::State& state) {
    double first = 0, last = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = bench::MakeRuntime("hubrush-bench-physics");
        // Fetched while the timer is paused, so any set-up this lookup causes is not charged to
        // the first add.
        rt->GetSubsystem<PhysicsWorld>();
        std::vector<SceneObject*> objects;
        for (int i = 0; i < kBodies; ++i) objects.push_back(&rt->CreateObject("Body"));
        state.ResumeTiming();
        const AddCosts c = TimeAdds([&](int i) {
            // One add is the body and its collider together. The scene objects were made
            // beforehand, so their creation is not in the measured time.
            objects[static_cast<size_t>(i)]->AddComponent<RigidBody>().SetKinematic(true);
            objects[static_cast<size_t>(i)]->AddComponent<SphereCollider>();
        });
        first += c.first;
        last += c.last;
        state.PauseTiming();
        // Tears the scene down while the timer is paused. Left to the end of the scope, it would
        // run after ResumeTiming and be counted.
        rt.reset();
        state.ResumeTiming();
    }
    ReportAdds(state, first, last);
}
BENCHMARK(BM_AddBodiesAtOneSpot)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same adds straight into a Bullet world with the same broadphase.
void BM_AddBodiesAtOneSpot_RawBullet(benchmark::State& state) {
    double first = 0, last = 0;
    btSphereShape sphere(0.5f);
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_unique<btDefaultCollisionConfiguration>();
        auto dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        auto broadphase = std::make_unique<btDbvtBroadphase>();
        broadphase->m_deferedcollide = true;
        auto solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        auto world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        // Reserved up front so that no single add pays for moving the vector's contents.
        bodies.reserve(kBodies);
        state.ResumeTiming();
        const AddCosts c = TimeAdds([&](int) {
            // The construction info starts with an identity transform, so every body lands at the
            // origin and overlaps all the others.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &sphere);
            auto body = std::make_unique<btRigidBody>(info);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            world->addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            bodies.push_back(std::move(body));
        });
        first += c.first;
        last += c.last;
        state.PauseTiming();
        // Each body must leave the world before it is freed, and bodies, declared last, is
        // destroyed before the world.
        for (auto& b : bodies) world->removeRigidBody(b.get());
        state.ResumeTiming();
    }
    ReportAdds(state, first, last);
}
BENCHMARK(BM_AddBodiesAtOneSpot_RawBullet)->Unit(benchmark::kMillisecond)->Iterations(5);

// Counts the trigger and contact moments it hears, as a fighter's logic would.
class EventCounter : public Behaviour {
public:
    void OnTriggerBegin(Collider&) override { ++events; }
    void OnTriggerEnd(Collider&) override { ++events; }
    void OnContactBegin(const Contact&) override { ++events; }
    void OnContactEnd(const Contact&) override { ++events; }
    long events = 0;
};

// A battle-like crowd: fighters 1.2 m apart in a square grid, each a
// character capsule on a kinematic body with a finder sphere (trigger,
// radius 1.5 m) on a child node, so every finder overlaps its neighbours.
struct Fighters {
    // The pointers below refer to objects made in this runtime, so they may be used only while it
    // lives.
    std::unique_ptr<Runtime> rt;
    std::vector<SceneObject*> fighters;
    std::vector<CharacterCapsule*> capsules;
    PhysicsWorld* world = nullptr;

    explicit Fighters(int n) : rt(bench::MakeRuntime("hubrush-bench-physics")) {
        world = &rt->GetSubsystem<PhysicsWorld>();
        SceneObject& ground = rt->CreateObject("Ground");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0. A 1.8 m capsule
        // centred at y = 1 starts 0.1 m above it, while the finder's 1.5 m radius reaches into it.
        ground.Node().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<BoxCollider>().SetSize({200.0f, 1.0f, 200.0f});
        // The side is rounded up so that every fighter fits: 250 gives 16, with 15 full rows and
        // 10 fighters in the last.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            SceneObject& f = rt->CreateObject("Fighter");
            f.Node().SetPosition({1.2f * static_cast<float>(i % side), 1.0f, 1.2f * static_cast<float>(i / side)});
            f.AddComponent<RigidBody>().SetKinematic(true);
            auto& capsule = f.AddComponent<CharacterCapsule>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.8f);
            f.AddComponent<EventCounter>();
            SceneObject& finder = rt->CreateObject("Finder");
            finder.Node().SetParent(&f.Node(), false);
            auto& sphere = finder.AddComponent<SphereCollider>();
            sphere.SetRadius(1.5f);
            sphere.SetIsTrigger(true);
            fighters.push_back(&f);
            capsules.push_back(&capsule);
        }
        // Runs one step here so that the work of first meeting all these pairs falls before the
        // caller's own frames.
        world->OnPhysicsStep(kDt);
    }
};

// One frame of N fighters: each moves once (walking in a small circle, so
// the finders' pairs hold while every pose changes), then one physics step.
void BM_FighterMovesPerFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fighters f(n);
    int frame = 0;
    double moveSeconds = 0;
    auto run = [&] {
        // Turning 0.1 rad per frame with 0.02 m steps traces a circle of about 0.2 m radius,
        // closed every 63 frames or so. All fighters get the same motion, so their spacing does
        // not depend on the frame number.
        const float a = 0.1f * static_cast<float>(frame++);
        const glm::vec3 motion(0.02f * std::cos(a), -0.01f, 0.02f * std::sin(a));
        const auto t0 = std::chrono::steady_clock::now();
        for (CharacterCapsule* c : f.capsules) c->Move(motion);
        moveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        f.world->OnPhysicsStep(kDt);
    };
    // Allocations are counted over frames outside the timed loop, which the
    // benchmark library's own bookkeeping would blur.
    for (int i = 0; i < 100; ++i) run();
    const long before = bench::Allocations();
    for (int i = 0; i < 100; ++i) run();
    state.counters["allocs_per_frame"] = static_cast<double>(bench::Allocations() - before) / 100.0;
    // Drops the time of the 200 untimed frames, so that the sum matches the iteration count it is
    // divided by below.
    moveSeconds = 0;
    for (auto _ : state) run();
    const double frames = static_cast<double>(state.iterations());
    state.counters["move_us_per_fighter"] = 1e6 * moveSeconds / (frames * n);
    // A rate divides the count by the measured time, and the inversion turns it into seconds per
    // fighter and frame: 100 frames of 500 fighters in 0.5 s give 0.00001 s. Unlike
    // move_us_per_fighter, this includes the physics step.
    state.counters["per_fighter_us"] = benchmark::Counter(frames * n, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
    state.counters["pairs"] = static_cast<double>(f.world->PairCount());
}
BENCHMARK(BM_FighterMovesPerFrame)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

// Disabling every fighter's finder, one by one, while the world holds many pairs;
// cost per removal (each finder holds ~18 pairs: neighbours, their finders, the ground).
void BM_RemoveCollidersWithManyPairs(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Fighters f(n);
    std::vector<SphereCollider*> finders;
    // Child 0 is the finder because it is the only child the constructor gives a fighter. Another
    // child attached before it would break this lookup.
    for (SceneObject* o : f.fighters) finders.push_back(o->Node().Child(0).Owner().FindComponent<SphereCollider>());
    double pairs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration switches off all the finders, so they are switched on again and stepped
        // once with the timer paused. Every timed pass then starts from a world that has its pairs
        // back.
        for (SphereCollider* s : finders) s->SetEnabled(true);
        f.world->OnPhysicsStep(kDt);
        // Read before the timed removals, since afterwards the finders' pairs are no longer what
        // the world holds.
        pairs = static_cast<double>(f.world->PairCount());
        state.ResumeTiming();
        for (SphereCollider* s : finders) s->SetEnabled(false);
    }
    state.counters["pairs_before"] = pairs;
    // Each iteration removes n finders, so the inverted rate is the time per removal.
    state.counters["per_removal_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveCollidersWithManyPairs)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
