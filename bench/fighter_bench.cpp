// The battle's composite load: N fighters, each a navigation agent, a
// character capsule on a kinematic body (one move per frame), an animator
// playing the shipped Character controller on a primitive figure, and a
// small behaviour that sets an animator parameter every frame, all run
// through the real headless frame loop (Runtime::Step). Reports the frame,
// the cost per fighter and the heap allocations per frame (all of them, and
// those through C++ new).
//
//   build/bench/bench/fighter_bench --benchmark_filter=Fighter

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "HeapCounter.h"
#include "platform/animation/AnimationController.h"
#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/RigidBody.h"

using namespace platform;

namespace {

constexpr float kDt = 1.0f / 60.0f;        // seconds per frame
constexpr float kHalfWidth = 20.0f;        // arena half extents, world units
constexpr float kHalfLength = 50.0f;
constexpr int kRetargetFrames = 180;       // each fighter picks a new goal this often
constexpr int kWarmUpFrames = 30;          // first-frame moments, crowd settling

glm::mat4 Box(glm::vec3 centre, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), centre), size); }

// A 40 x 100 floor with rows of pillars, like a level of the battle.
std::vector<NavBox> Arena() {
    std::vector<NavBox> boxes{{Box({0, -0.5f, 0}, {2 * kHalfWidth, 1, 2 * kHalfLength}), true}};
    for (int row = 0; row < 8; ++row)
        for (int k = 0; k < 8; ++k) {
            const float x = -15.75f + 4.5f * k + (row % 2) * 2.0f;
            const float z = -38.5f + 11.0f * row;
            boxes.push_back({Box({x, 1, z}, {1.0f, 2, 1.0f}), false});
        }
    return boxes;
}

// Spread over the arena on a fixed, seed-free pattern.
glm::vec3 Spot(int i, int round) {
    const int k = i * 7919 + round * 104729;
    const float u = static_cast<float>(k % 997) / 996.0f;
    const float v = static_cast<float>((k / 997) % 991) / 990.0f;
    return {(u * 2 - 1) * (kHalfWidth - 1.5f), 0.0f, (v * 2 - 1) * (kHalfLength - 1.5f)};
}

// The per-fighter logic the battle will have: read the agent, drive the
// animator, keep the capsule on the ground with one move.
class FighterLogic : public Behaviour {
public:
    static void Describe(TypeBuilder<FighterLogic>&) {}
    void Set(NavAgent* agent, CharacterCapsule* capsule, Animator* animator, int index) {
        agent_ = agent;
        capsule_ = capsule;
        animator_ = animator;
        index_ = index;
    }
    void OnFrame() override {
        const int frame = static_cast<int>(GetRuntime().GetTime().FrameCount());
        // Staggered so a few fighters retarget every frame, not all at once.
        if ((frame + index_) % kRetargetFrames == 0) agent_->SetDestination(Spot(index_, frame / kRetargetFrames));
        const float speed = glm::length(agent_->Velocity());
        animator_->SetBool(kRun, speed > 0.2f);
        animator_->SetFloat(kScaleFactor, 0.8f + 0.1f * speed);
        capsule_->Move(glm::vec3(0.0f, -9.81f * kDt * kDt, 0.0f));  // gravity, one frame's fall
    }

private:
    static inline const int32_t kRun = Animator::NameToId("Run");
    static inline const int32_t kScaleFactor = Animator::NameToId("ScaleFactor");
    // Components of the same object, alive as long as this one.
    NavAgent* agent_ = nullptr;
    CharacterCapsule* capsule_ = nullptr;
    Animator* animator_ = nullptr;
    int index_ = 0;
};

// Body with two arms, two legs: the nodes the controller's clips drive.
void AddFigure(Runtime& rt, SceneObject& fighter) {
    SceneObject& body = rt.CreateObject("Body", &fighter);
    body.Node().SetLocalPosition({0, 1.1f, 0});
    rt.CreateObject("ArmL", &body).Node().SetLocalPosition({-0.35f, 0.2f, 0});
    rt.CreateObject("ArmR", &body).Node().SetLocalPosition({0.35f, 0.2f, 0});
    rt.CreateObject("LegL", &fighter).Node().SetLocalPosition({-0.15f, 0.5f, 0});
    rt.CreateObject("LegR", &fighter).Node().SetLocalPosition({0.15f, 0.5f, 0});
}

void BM_FighterFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-fighter");
    const auto boxes = Arena();
    rt->GetSubsystem<NavigationWorld>().Bake(boxes);
    // The same floor and pillars for the capsules to stand on and meet.
    for (const NavBox& b : boxes) {
        SceneObject& o = rt->CreateObject(b.walkable ? "Floor" : "Pillar");
        o.Node().SetPosition(glm::vec3(b.boxToWorld[3]));
        o.AddComponent<BoxCollider>().SetSize(
            {glm::length(glm::vec3(b.boxToWorld[0])), glm::length(glm::vec3(b.boxToWorld[1])),
             glm::length(glm::vec3(b.boxToWorld[2]))});
    }
    auto& controller = rt->Assets().Load<AnimationController>("animation/Character");
    for (int i = 0; i < n; ++i) {
        SceneObject& o = rt->CreateObject("Fighter");
        o.Node().SetPosition(Spot(i, 0));
        o.AddComponent<RigidBody>().SetKinematic(true);
        auto& capsule = o.AddComponent<CharacterCapsule>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        auto& agent = o.AddComponent<NavAgent>();
        agent.SetRadius(0.3f);
        agent.SetSpeed(3.5f);
        AddFigure(*rt, o);
        auto& animator = o.AddComponent<Animator>();
        animator.SetController(&controller);
        o.AddComponent<FighterLogic>().Set(&agent, &capsule, &animator, i);
        agent.SetDestination(Spot(i, 1));
    }
    for (int f = 0; f < kWarmUpFrames; ++f) rt->Step(kDt);

    const long newsBefore = bench::Allocations();
    const long heapBefore = bench::HeapAllocations();
    for (auto _ : state) rt->Step(kDt);
    const double frames = static_cast<double>(state.iterations());
    state.counters["news_per_frame"] = static_cast<double>(bench::Allocations() - newsBefore) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(bench::HeapAllocations() - heapBefore) / frames;
    state.counters["us_per_fighter"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_FighterFrame)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

PLATFORM_REGISTER_COMPONENT(FighterLogic, "Bench.FighterLogic")

BENCHMARK_MAIN();
