// The battle at scale: the stress battle (StressBattle.h) with N characters
// kept alive, run through the real headless frame loop, against a floor of
// the raw libraries doing the crowd's and the physics' part of the same
// work, the two taking turns a second at a time in the same run.
//
// Per N: median and 95th percentile of the frame (ms), the shares of crowd,
// physics, game logic, animation and draw lists (from the runtime's frame
// profile), game-side ns per character, heap allocations per frame (all of
// them, Bullet's and Detour's included; and in quiet frames, those without
// a release before them or a death in them), and the floor with the ratio.
//
//   build/bench/bench/battle_bench --benchmark_filter=Battle

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "HeapCounter.h"
#include "StressBattle.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TweenSystem.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/gui/GuiSystem.h"
#include "platform/render/ui/UiSystem.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::StressBattle;

constexpr int kWarmupFrames = 600;   // fill, first meetings and fights (10 s of game time)
constexpr int kMeasuredFrames = 600;
constexpr int kTurnFrames = 60;      // frames of the battle, then as many of the floor
// Frames each side runs untimed when its turn comes: the other's turn has
// taken the caches, and the battle takes some six frames to win them back
// (at N = 500 the game side of its first frame is 1.8 times that of later
// ones, of the second and third 1.25 times, of the fourth to sixth 1.17).
constexpr int kRewarmFrames = 6;
constexpr float kFixedStep = 0.02f;  // the game's physics step (s)

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// The raw libraries' share of the battle: a dtCrowd of N agents on the
// battle's own mesh with the characters' crowd settings, walking from their
// side's spawn line to the other side's hub and placed back on arrival (as
// dying and released characters leave and join); and a Bullet world holding
// N kinematic capsules with their finder spheres, each pair put where one
// of the battle's characters stood in the battle's frame it replays (so the
// pairs are the battle's), plus the level's static colliders, with the engine's shapes,
// layer masks and triggers, stepped at the game's fixed step, its touching
// pairs compared with the last step's (what trigger events need).
class Floor {
public:
    Floor(StressBattle& battle, int n) : battle_(battle), n_(n) {
        platform::Runtime& rt = battle.Runtime();
        auto& nav = rt.GetSubsystem<platform::NavigationWorld>();
        mesh_ = const_cast<dtNavMesh*>(nav.Mesh());
        crowd_ = dtAllocCrowd();
        crowd_->init(n, nav.CrowdRadius(), mesh_);
        platform::NavigationWorld::ApplyAvoidanceLevels(*crowd_);
        query_ = dtAllocNavMeshQuery();
        query_->init(mesh_, 2048);

        auto& physics = rt.GetSubsystem<platform::PhysicsWorld>();
        const platform::PhysicsSettings& layers = physics.Settings();
        world_.setForceUpdateAllAabbs(false);
        broadphase_.m_deferedcollide = true;

        // Shapes and settings of a live character of each side.
        for (int side = 0; side < 2; ++side) {
            StressBattle::Character* c = battle.AnyCharacter(side);
            auto* agent = c->Owner().FindComponent<platform::NavAgent>();
            nav.FillCrowdParams(*agent, params_[side]);
            for (platform::Collider* col : c->Owner().FindComponentsInSubtree<platform::Collider>()) {
                const platform::ColliderGeometry g = col->WorldGeometry();
                const int layer = col->Owner().Layer();
                const int group = static_cast<int>(1u << layer), mask = static_cast<int>(layers.CollisionMask(layer));
                if (g.shape == platform::ColliderShape::Capsule) {
                    capsule_[side] = std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfHeight);
                    capsuleFilter_[side] = {group, mask};
                    capsuleLift_[side] = col->WorldCenter().y - c->Owner().Node().Position().y;
                } else if (g.shape == platform::ColliderShape::Sphere) {
                    finder_[side] = std::make_unique<btSphereShape>(g.radius);
                    finderFilter_[side] = {group, mask};
                    finderLift_[side] = col->WorldCenter().y - c->Owner().Node().Position().y;
                }
            }
        }
        // The level's own colliders (ground, hubs, panels, obstacles), where they are now.
        for (platform::Collider* col : rt.FindAllComponents<platform::Collider>()) {
            const int layer = col->Owner().Layer();
            if (layer == 8 || layer == 9 || layer == 14 || layer == 15 || !col->IsActiveAndEnabled()) continue;
            const platform::ColliderGeometry g = col->WorldGeometry();
            std::unique_ptr<btCollisionShape> shape;
            if (g.shape == platform::ColliderShape::Box)
                shape = std::make_unique<btBoxShape>(btVector3(g.halfExtents.x, g.halfExtents.y, g.halfExtents.z));
            else if (g.shape == platform::ColliderShape::Sphere)
                shape = std::make_unique<btSphereShape>(g.radius);
            else
                shape = std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfHeight);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            const glm::quat q = col->Owner().Node().Rotation();
            const glm::vec3 p = col->WorldCenter();
            o->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (col->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            o->setCollisionFlags(flags);
            world_.addCollisionObject(o.get(), static_cast<int>(1u << layer), static_cast<int>(layers.CollisionMask(layer)));
            shapes_.push_back(std::move(shape));
            statics_.push_back(std::move(o));
        }

        uint64_t lcg = 99;
        for (int i = 0; i < n; ++i) {
            const int side = i % 2;
            lcg = lcg * 6364136223846793005ull + 1442695040888963407ull;
            Agent a;
            a.side = side;
            a.lane = -StressBattle::kSpawnHalfWidth +
                     2.0f * StressBattle::kSpawnHalfWidth * static_cast<float>((lcg >> 40) & 0xFFFFFF) / 16777216.0f;
            // Spread along the way, as a running battle is.
            const float along = static_cast<float>((lcg >> 16) & 0xFFFF) / 65536.0f;
            const float z0 = side == 0 ? StressBattle::kPlayerSpawnZ : StressBattle::kEnemySpawnZ;
            a.crowdIndex = AddAgent(side, {a.lane, 0.0f, z0 * (1.0f - 2.0f * along * 0.8f)});
            for (int part = 0; part < 2; ++part) {
                btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr,
                                                              part == 0 ? static_cast<btCollisionShape*>(capsule_[side].get())
                                                                        : finder_[side].get());
                auto body = std::make_unique<btRigidBody>(info);
                int flags = body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
                if (part == 1) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                body->setCollisionFlags(flags);
                body->setActivationState(DISABLE_DEACTIVATION);
                const auto& f = part == 0 ? capsuleFilter_[side] : finderFilter_[side];
                world_.addRigidBody(body.get(), f.first, f.second);
                (part == 0 ? a.capsule : a.finder) = body.get();
                bodies_.push_back(std::move(body));
            }
            agents_.push_back(a);
        }
        previous_.reserve(static_cast<size_t>(n) * 32);
        current_.reserve(static_cast<size_t>(n) * 32);
        begun_.reserve(static_cast<size_t>(n) * 32);
        ended_.reserve(static_cast<size_t>(n) * 32);
    }

    ~Floor() {
        for (auto& b : bodies_) world_.removeRigidBody(b.get());
        for (auto& o : statics_) world_.removeCollisionObject(o.get());
        dtFreeNavMeshQuery(query_);
        dtFreeCrowd(crowd_);
    }

    // Where the battle's live characters of each side stand this frame.
    struct Snapshot {
        std::vector<glm::vec3> at[2];
    };
    void Capture(Snapshot& out) const {
        for (int side = 0; side < 2; ++side) {
            out.at[side].clear();
            for (const auto& c : battle_.AliveCharacters(side))
                if (const StressBattle::Character* live = c.Get()) out.at[side].push_back(live->Owner().Node().Position());
        }
    }

    // One frame of the floor with the characters where they stood in the
    // snapshot: ms of the crowd and of physics.
    std::pair<double, double> Frame(float dt, const Snapshot& snapshot) {
        const Clock::time_point t0 = Clock::now();
        crowd_->update(dt, nullptr);
        for (Agent& a : agents_) {
            const dtCrowdAgent* ca = crowd_->getAgent(a.crowdIndex);
            const float goal = a.side == 0 ? -23.0f : 23.0f;
            if (std::abs(ca->npos[2] - goal) < 3.0f) {
                crowd_->removeAgent(a.crowdIndex);
                a.crowdIndex = AddAgent(a.side, {a.lane, 0.0f, a.side == 0 ? StressBattle::kPlayerSpawnZ
                                                                           : StressBattle::kEnemySpawnZ});
            }
        }
        const Clock::time_point t1 = Clock::now();
        // Bodies of side s take the places of that side's live characters;
        // the rest wait far apart, out of every pair.
        size_t next[2] = {0, 0};
        for (size_t i = 0; i < agents_.size(); ++i) {
            const Agent& a = agents_[i];
            const std::vector<glm::vec3>& alive = snapshot.at[a.side];
            const glm::vec3 p = next[a.side] < alive.size() ? alive[next[a.side]++]
                                                             : glm::vec3(1000.0f + 10.0f * static_cast<float>(i), -50.0f, 0.0f);
            a.capsule->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                     btVector3(p.x, p.y + capsuleLift_[a.side], p.z)));
            a.finder->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                                    btVector3(p.x, p.y + finderLift_[a.side], p.z)));
        }
        for (accumulator_ += dt; accumulator_ >= kFixedStep; accumulator_ -= kFixedStep) {
            world_.stepSimulation(kFixedStep, 0);
            current_.clear();
            for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
                btPersistentManifold* man = dispatcher_.getManifoldByIndexInternal(m);
                bool touching = false;
                for (int k = 0; k < man->getNumContacts() && !touching; ++k)
                    touching = man->getContactPoint(k).getDistance() <= 1e-3f;
                if (!touching) continue;
                const auto a = reinterpret_cast<uintptr_t>(man->getBody0());
                const auto b = reinterpret_cast<uintptr_t>(man->getBody1());
                current_.push_back((static_cast<uint64_t>(std::min(a, b)) << 20) ^ std::max(a, b));
            }
            std::sort(current_.begin(), current_.end());
            begun_.clear();
            ended_.clear();
            std::set_difference(current_.begin(), current_.end(), previous_.begin(), previous_.end(),
                                std::back_inserter(begun_));
            std::set_difference(previous_.begin(), previous_.end(), current_.begin(), current_.end(),
                                std::back_inserter(ended_));
            previous_.swap(current_);
            benchmark::DoNotOptimize(begun_.data());
            benchmark::DoNotOptimize(ended_.data());
        }
        const Clock::time_point t2 = Clock::now();
        return {Ms(t1 - t0), Ms(t2 - t1)};
    }

private:
    struct Agent {
        int side = 0;
        int crowdIndex = -1;
        float lane = 0;
        btRigidBody* capsule = nullptr;
        btRigidBody* finder = nullptr;
    };

    int AddAgent(int side, const glm::vec3& at) {
        const float ext[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        float pos[3];
        query_->findNearestPoly(&at.x, ext, &filter_, &ref, pos);
        const int idx = crowd_->addAgent(pos, &params_[side]);
        const glm::vec3 goal(0.0f, 0.0f, side == 0 ? -23.0f : 23.0f);
        dtPolyRef goalRef = 0;
        float goalPos[3];
        query_->findNearestPoly(&goal.x, ext, &filter_, &goalRef, goalPos);
        if (idx >= 0) crowd_->requestMoveTarget(idx, goalRef, goalPos);
        return idx;
    }

    StressBattle& battle_;
    int n_;
    dtNavMesh* mesh_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    dtCrowdAgentParams params_[2]{};
    std::unique_ptr<btCollisionShape> capsule_[2], finder_[2];
    std::pair<int, int> capsuleFilter_[2], finderFilter_[2];
    float capsuleLift_[2] = {0, 0}, finderLift_[2] = {0, 0};
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<Agent> agents_;
    std::vector<uint64_t> previous_, current_, begun_, ended_;
    float accumulator_ = 0;
};

void BM_Battle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        StressBattle battle(n, "hubrush-bench-battle", 7, std::max(4, n / 40));
        platform::Runtime& rt = battle.Runtime();
        rt.SetProfiling(true);
        // Fill and warm up; the press (template copy included) is timed on the
        // way. The player's press casts a ray, which first brings every moved
        // collider up to date (work the next physics step would do anyway):
        // that is done, and timed, on its own before the press.
        double pressMs = 0, syncMs = 0;
        long presses = 0;
        auto& physicsWorld = rt.GetSubsystem<platform::PhysicsWorld>();
        for (int f = 0; f < kWarmupFrames; ++f) {
            const long before = battle.Released(0) + battle.Released(1);
            const Clock::time_point s0 = Clock::now();
            physicsWorld.SyncTransforms();
            syncMs += Ms(Clock::now() - s0);
            const Clock::time_point t0 = Clock::now();
            battle.Release();
            pressMs += Ms(Clock::now() - t0);
            presses += battle.Released(0) + battle.Released(1) - before;
            rt.Step(StressBattle::kDt);
            battle.Count();
        }
        Floor floor(battle, n);
        // The battle and the floor take turns a second at a time, the floor
        // replaying where the characters stood in each of the battle's
        // frames: each runs on with its own memory in the caches, as the
        // game's frames follow one another, and a slower or faster minute
        // of the machine meets both. Each turn starts with frames that win
        // the caches back, untimed (kRewarmFrames).
        std::vector<Floor::Snapshot> snapshots(kTurnFrames);
        floor.Capture(snapshots[0]);
        for (int f = 0; f < 60; ++f) floor.Frame(StressBattle::kDt, snapshots[0]);
        // The battle's untimed frames after the floor's turn.
        const auto rewarmBattle = [&] {
            for (int r = 0; r < kRewarmFrames; ++r) {
                battle.Release();
                rt.Step(StressBattle::kDt);
                battle.Count();
            }
        };
        rewarmBattle();
        // What the untimed frames between turns count is left out with them.
        long rewarmDeaths = 0;
        std::vector<int32_t> rewarmStruck(battle.HubDamage().size(), 0);

        std::vector<double> frame, floorFrame;
        frame.reserve(kMeasuredFrames);
        floorFrame.reserve(kMeasuredFrames);
        double crowd = 0, physics = 0, animation = 0, draw = 0, total = 0, floorCrowd = 0, floorPhysics = 0;
        double moments = 0, endOfFrame = 0, animators = 0;
        long allocations = 0, quietAllocations = 0, quietFrames = 0, releases = 0, pressAllocations = 0;
        const long deathsBefore = battle.Deaths();
        const std::vector<int32_t> hubsBefore = battle.HubDamage();
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const long releasedBefore = battle.Released(0) + battle.Released(1);
            const long p0 = bench::HeapAllocations();
            battle.Release();
            pressAllocations += bench::HeapAllocations() - p0;
            const long released = battle.Released(0) + battle.Released(1) - releasedBefore;
            releases += released;
            const long a0 = bench::HeapAllocations();
            const Clock::time_point t0 = Clock::now();
            rt.Step(StressBattle::kDt);
            const Clock::time_point t1 = Clock::now();
            const long a = bench::HeapAllocations() - a0;
            floor.Capture(snapshots[static_cast<size_t>(f % kTurnFrames)]);
            const int died = battle.Count();
            allocations += a;
            if (released == 0 && died == 0) {
                quietAllocations += a;
                ++quietFrames;
            }
            frame.push_back(Ms(t1 - t0));
            const platform::FrameProfile& p = rt.LastFrameProfile();
            total += p.total * 1e3;
            crowd += rt.LastFrameSeconds<platform::NavigationWorld>() * 1e3;
            physics += rt.LastFrameSeconds<platform::PhysicsWorld>() * 1e3;
            const double animatorSeconds = rt.LastFrameSeconds<platform::AnimationSystem>();
            animation += (animatorSeconds + rt.LastFrameSeconds<platform::TweenSystem>() +
                          rt.LastFrameSeconds<platform::ParticleSystem>()) * 1e3;
            moments += (p.physicsMoments + p.firstFrames + p.frameMoments + p.routines + p.guiMoments) * 1e3;
            endOfFrame += p.endOfFrame * 1e3;
            animators += animatorSeconds * 1e3;
            draw += (rt.LastFrameSeconds<platform::Renderer>() + rt.LastFrameSeconds<platform::UiSystem>() +
                     rt.LastFrameSeconds<platform::GuiSystem>()) * 1e3;
            if ((f + 1) % kTurnFrames != 0) continue;
            for (int r = 0; r < kRewarmFrames; ++r) floor.Frame(StressBattle::kDt, snapshots.front());
            for (const Floor::Snapshot& snapshot : snapshots) {
                const auto [fc, fp] = floor.Frame(StressBattle::kDt, snapshot);
                floorCrowd += fc;
                floorPhysics += fp;
                floorFrame.push_back(fc + fp);
            }
            if (f + 1 == kMeasuredFrames) continue;
            const long deaths0 = battle.Deaths();
            const std::vector<int32_t> hubs0 = battle.HubDamage();
            rewarmBattle();
            rewarmDeaths += battle.Deaths() - deaths0;
            const std::vector<int32_t> hubs1 = battle.HubDamage();
            for (size_t i = 0; i < hubs1.size(); ++i) rewarmStruck[i] += hubs1[i] - hubs0[i];
        }
        const double median = Percentile(frame, 0.5);
        const double floorMedian = Percentile(floorFrame, 0.5);
        const double logic = total - crowd - physics - animation - draw;
        state.counters["alive"] = battle.AliveTotal();
        state.counters["median_ms"] = median;
        state.counters["p95_ms"] = Percentile(frame, 0.95);
        state.counters["us_per_char"] = median * 1e3 / n;
        state.counters["crowd_ms"] = crowd / kMeasuredFrames;
        state.counters["physics_ms"] = physics / kMeasuredFrames;
        state.counters["draw_ms"] = draw / kMeasuredFrames;
        state.counters["crowd_%"] = 100.0 * crowd / total;
        state.counters["physics_%"] = 100.0 * physics / total;
        state.counters["logic_%"] = 100.0 * logic / total;
        state.counters["anim_%"] = 100.0 * animation / total;
        state.counters["draw_%"] = 100.0 * draw / total;
        const double perChar = 1e6 / kMeasuredFrames / n;  // ms summed over the frames -> ns per character and frame
        // Everything but crowd, physics and draw lists, per character and frame.
        state.counters["game_ns_per_char"] = (logic + animation) * perChar;
        // Parts of the game side timed on their own rather than left over
        // from the frame, so they do not carry the crowd's and draw lists'
        // own variation: steadier for comparing two builds. The behaviours'
        // moments include the collider sync their queries bring about early,
        // which the physics share counts as well.
        state.counters["moments_ns_per_char"] = moments * perChar;
        state.counters["end_of_frame_ns_per_char"] = endOfFrame * perChar;
        state.counters["animators_ns_per_char"] = animators * perChar;
        state.counters["allocs/frame"] = static_cast<double>(allocations) / kMeasuredFrames;
        state.counters["quiet_allocs/frame"] = quietFrames ? static_cast<double>(quietAllocations) / quietFrames : -1.0;
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["deaths/frame"] =
            static_cast<double>(battle.Deaths() - deathsBefore - rewarmDeaths) / kMeasuredFrames;
        state.counters["releases/frame"] = static_cast<double>(releases) / kMeasuredFrames;
        // A press and release in the measured frames, the character's copy included.
        state.counters["allocs/press"] = releases ? static_cast<double>(pressAllocations) / releases : 0.0;
        int32_t struck = 0;
        const std::vector<int32_t> hubsAfter = battle.HubDamage();
        for (size_t i = 0; i < hubsAfter.size(); ++i) struck += hubsAfter[i] - hubsBefore[i] - rewarmStruck[i];
        state.counters["hub_damage"] = struck;
        state.counters["floor_ms"] = floorMedian;
        state.counters["floor_crowd_ms"] = floorCrowd / kMeasuredFrames;
        state.counters["floor_phys_ms"] = floorPhysics / kMeasuredFrames;
        state.counters["ratio"] = median / floorMedian;
        state.counters["press_us"] = presses ? pressMs * 1e3 / static_cast<double>(presses) : 0.0;
        state.counters["sync_before_press_us"] = syncMs * 1e3 / kWarmupFrames;
        state.counters["errors"] = static_cast<double>(battle.Problems().size());

        // The animation pass again and again straight after the last frame,
        // with all it reads in the caches: the animators' work without the
        // waiting on memory (animators_ns_per_char less this is what the
        // cold caches of a frame cost them). Each pass steps an eighth of a
        // frame, so states, fades and events go on much as in the frames.
        // It comes after every other figure is read: its events may strike.
        auto& animationSystem = rt.GetSubsystem<platform::AnimationSystem>();
        constexpr int kWarmPasses = 60;
        animationSystem.OnLateFrame(StressBattle::kDt / 8);
        const Clock::time_point w0 = Clock::now();
        for (int k = 0; k < kWarmPasses; ++k) animationSystem.OnLateFrame(StressBattle::kDt / 8);
        state.counters["animators_warm_ns_per_char"] = Ms(Clock::now() - w0) * 1e6 / kWarmPasses / n;
    }
}
BENCHMARK(BM_Battle)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Heap allocations once the battle has run long enough for the pool of
// looks to hold what the dying leave and the living need (50 s of game
// time): per frame over all frames and over quiet ones (no release before
// the frame, no death in it), the frame untimed and without the floor.
void BM_BattleAllocations(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int kLongWarmup = 3000;
    for (auto _ : state) {
        StressBattle battle(n, "hubrush-bench-battle-allocations", 7, std::max(4, n / 40));
        platform::Runtime& rt = battle.Runtime();
        for (int f = 0; f < kLongWarmup; ++f) {
            battle.Release();
            rt.Step(StressBattle::kDt);
            battle.Count();
        }
        long allocations = 0, quietAllocations = 0, quietFrames = 0;
        for (int f = 0; f < kMeasuredFrames; ++f) {
            const long releasedBefore = battle.Released(0) + battle.Released(1);
            battle.Release();
            const bool released = battle.Released(0) + battle.Released(1) != releasedBefore;
            const long a0 = bench::HeapAllocations();
            rt.Step(StressBattle::kDt);
            const long a = bench::HeapAllocations() - a0;
            allocations += a;
            if (battle.Count() == 0 && !released) {
                quietAllocations += a;
                ++quietFrames;
            }
        }
        state.counters["allocs/frame"] = static_cast<double>(allocations) / kMeasuredFrames;
        state.counters["quiet_allocs/frame"] = quietFrames ? static_cast<double>(quietAllocations) / quietFrames : -1.0;
        state.counters["quiet_frames"] = static_cast<double>(quietFrames);
        state.counters["parked_looks"] = static_cast<double>(rt.Pool().ParkedTotal());
        state.counters["errors"] = static_cast<double>(battle.Problems().size());
    }
}
BENCHMARK(BM_BattleAllocations)->Arg(250)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Loading the Main scene with the stress level: cold (first in a fresh
// runtime: files, templates and the navigation bake) and again (a reload:
// the mesh comes from the cache), each up to and including the first frame.
void BM_StressLevelLoad(benchmark::State& state) {
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        StressBattle battle(0, "hubrush-bench-battle-load");
        battle.Runtime().GetSubsystem<platform::NavigationWorld>().HasMesh();  // the bake waits for a first agent otherwise
        const double cold = Ms(Clock::now() - t0);
        platform::Runtime& rt = battle.Runtime();
        auto& nav = rt.GetSubsystem<platform::NavigationWorld>();
        const int bakes = nav.BakeCount();
        const Clock::time_point t1 = Clock::now();
        battle.LoadScene();
        rt.Step(StressBattle::kDt);
        nav.HasMesh();
        const double reload = Ms(Clock::now() - t1);
        state.counters["cold_ms"] = cold;
        state.counters["cold_bakes"] = bakes;
        state.counters["reload_ms"] = reload;
        state.counters["reload_bakes"] = nav.BakeCount() - bakes;
    }
}
BENCHMARK(BM_StressLevelLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
