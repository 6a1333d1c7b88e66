// Animation costs: one frame of N animators playing a four-state controller
// (parameters flipping so transitions and events happen), one frame of N
// animators firing events every frame, and of N tweens.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/TweenSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

// Measures what one late-frame update of the animation and tween systems costs as the number of
// animated objects grows. Each benchmark builds its own runtime, fills it with n objects outside
// the timed loop, then calls OnLateFrame on the one system under test instead of stepping the
// whole runtime, so other subsystems stay out of the figures. Controllers are parsed from the JSON
// strings here and one asset is shared by all animators of a run. Time advances by a fixed 1/60 s
// per iteration, which keeps the animation work independent of the machine's speed.
constexpr float kDt = 1.0f / 60.0f;

// The benchmark looks up "Run" and "Attack" by name, so renaming a parameter here means changing
// it there too. Attack returns to Idle on its exit time alone, with no condition, so setting the
// trigger once is enough to play the whole detour.
const char* kController = R"({
  "parameters": [{"name": "Run", "kind": "bool"}, {"name": "Speed", "kind": "float", "default": 1},
                 {"name": "Attack", "kind": "trigger"}, {"name": "Victory", "kind": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle", "clip": "Idle", "speedParameter": "Speed"},
             {"name": "Run", "clip": "Run", "speedParameter": "Speed"},
             {"name": "Attack", "clip": "Attack"}, {"name": "Victory", "clip": "Victory"}],
  "transitions": [{"from": "Idle", "to": "Run", "duration": 0.1, "conditions": [{"parameter": "Run"}]},
                  {"from": "Run", "to": "Idle", "duration": 0.1, "conditions": [{"parameter": "Run", "mode": "false"}]},
                  {"from": "any", "to": "Attack", "duration": 0.05, "conditions": [{"parameter": "Attack"}]},
                  {"from": "Attack", "to": "Idle", "duration": 0.1, "exitTime": 1},
                  {"from": "any", "to": "Victory", "duration": 0.2, "conditions": [{"parameter": "Victory"}]}],
  "clips": [
    {"name": "Idle", "length": 1, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, 0.05, 0], [1, 0, 0, 0]]}]},
    {"name": "Run", "length": 0.6, "loop": true, "tracks": [
      {"path": "Body", "property": "rotation", "keys": [[0, 0, -10, 0], [0.3, 0, 10, 0], [0.6, 0, -10, 0]]},
      {"path": "Body/Arm", "property": "rotation", "keys": [[0, -40, 0, 0], [0.3, 40, 0, 0], [0.6, -40, 0, 0]]}]},
    {"name": "Attack", "length": 0.5, "tracks": [
      {"path": "Body/Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.25, -90, 0, 0], [0.5, 0, 0, 0]]}],
     "events": [{"time": 0.25, "method": "OnAttack"}]},
    {"name": "Victory", "length": 1, "loop": true, "tracks": [
      {"path": "Body", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.1, 1.1, 1.1], [1, 1, 1, 1]]}]}]})";

void BM_AnimatorUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-anim");
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt.get(), "bench controller");
    controller->ReadJson(nlohmann::json::parse(kController), ctx);
    // The JSON has to be read before this line, because the move leaves the local pointer empty.
    // The downcast is unchecked and relies on Adopt handing back the object it was given.
    auto& asset = static_cast<AnimationController&>(rt->Assets().Adopt("BenchController", std::move(controller)));
    std::vector<Animator*> animators;
    for (int i = 0; i < n; ++i) {
        // The names and nesting must match the track paths "Body" and "Body/Arm", which start
        // below the object holding the Animator.
        SceneObject& model = rt->CreateObject("Model");
        SceneObject& body = rt->CreateObject("Body", &model);
        rt->CreateObject("Arm", &body);
        auto& a = model.AddComponent<Animator>();
        a.SetController(&asset);
        animators.push_back(&a);
    }
    AnimationSystem& system = rt->GetSubsystem<AnimationSystem>();
    // Ids are resolved once here, so the timed loop does no name lookup.
    const int32_t run = Animator::NameToId("Run"), attack = Animator::NameToId("Attack");
    int frame = 0;
    // Slot frame % 120 picks the animators to change, so each one gets a change every 120 frames,
    // or 2 s. With n = 1000, frame 5 touches 5, 125, up to 965, nine in all; with n = 100, slots
    // 100 to 119 touch none. These parameter calls are part of the timed work.
    for (auto _ : state) {
        // Each animator changes its mind every couple of seconds, staggered.
        for (int i = (frame % 120); i < n; i += 120) {
            Animator& a = *animators[static_cast<size_t>(i)];
            // The round number frame / 120 shifts the choice, so an animator gets one trigger and
            // two toggles in every three rounds. Animator 0 attacks in round 0, starts running in
            // round 1 and stops in round 2. Animator 2 starts running in round 0 and gets its
            // trigger in round 1, while Run is still true.
            if ((frame / 120 + i) % 3 == 0)
                a.SetTrigger(attack);
            else
                a.SetBool(run, !a.GetBool(run));
        }
        ++frame;
        system.OnLateFrame(kDt);
    }
    // The library multiplies n by the iterations, divides by the time and inverts the result,
    // giving seconds per animator and frame. A frame of 50 us with 1000 animators shows as 50n,
    // that is 50 ns.
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AnimatorUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Receives the footstep events of the event benchmark.
class StepReceiver : public Behaviour {
public:
    // The string is the name the clip events call, so it must stay equal to "method" in
    // kStepController.
    static void Describe(TypeBuilder<StepReceiver>& t) { t.Method("OnStep", &StepReceiver::OnStep); }
    void OnStep() { ++steps; }
    // Only grows; the benchmark works with differences of it.
    long steps = 0;
};

// A 50 ms looping clip with two events: at 60 frames a second every update
// passes at least one. "OnLand" has no receiver, and every animator sets a
// parameter the controller lacks each frame, so both warnings' paths stay in
// the steady state.
const char* kStepController = R"({
  "parameters": [{"name": "Run", "kind": "bool"}],
  "states": [{"name": "Run", "clip": "Run"}],
  "clips": [{"name": "Run", "length": 0.05, "loop": true, "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [0.025, 0, 0.05, 0], [0.05, 0, 0, 0]]}],
    "events": [{"time": 0.01, "method": "OnStep"}, {"time": 0.035, "method": "OnStep"},
               {"time": 0.04, "method": "OnLand"}]}]})";

// Runs the same frame in three phases whose order matters: warm-up, allocation count, then timing.
void BM_AnimatorEvents(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-anim");
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt.get(), "bench step controller");
    controller->ReadJson(nlohmann::json::parse(kStepController), ctx);
    auto& asset = static_cast<AnimationController&>(rt->Assets().Adopt("BenchSteps", std::move(controller)));
    std::vector<Animator*> animators;
    std::vector<StepReceiver*> receivers;
    for (int i = 0; i < n; ++i) {
        SceneObject& model = rt->CreateObject("Model");
        rt->CreateObject("Body", &model);
        // The receiver sits on the same object as the Animator, and its pointer is kept to read
        // the step count later.
        receivers.push_back(&model.AddComponent<StepReceiver>());
        auto& a = model.AddComponent<Animator>();
        a.SetController(&asset);
        animators.push_back(&a);
    }
    AnimationSystem& system = rt->GetSubsystem<AnimationSystem>();
    const int32_t missing = Animator::NameToId("Jump");
    auto frame = [&] {
        for (Animator* a : animators) a->SetBool(missing, true);
        system.OnLateFrame(kDt);
    };
    // Warm up: the first frames build the receiver lists and write the warnings.
    for (int i = 0; i < 10; ++i) frame();
    // Allocations of 600 steady frames, counted outside the timing loop so
    // that the benchmark library's own do not mix in.
    const long before = bench::Allocations();
    for (int i = 0; i < 600; ++i) frame();
    // A total over all 600 frames and all n animators, not a figure per frame.
    state.counters["allocs_in_600_frames"] = static_cast<double>(bench::Allocations() - before);
    long events = 0;
    // Subtracting the counts now and adding them after the loop leaves only the steps of the timed
    // frames, without the 610 frames run before.
    for (StepReceiver* r : receivers) events -= r->steps;
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    for (StepReceiver* r : receivers) events += r->steps;
    // OnLand adds nothing here, as only OnStep counts. Two steps per 0.05 s loop, which is three
    // frames, come to about 67 per frame for 100 animators at normal speed.
    state.counters["events_per_frame"] = static_cast<double>(events) / frames;
    state.counters["ns_per_animator"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_AnimatorEvents)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TweenUpdate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-anim");
    for (int i = 0; i < n; ++i) {
        SceneObject& o = rt->CreateObject("Mover");
        // Durations run from 1.0 s to 1.6 s in seven steps, so the tweens do not all turn round in
        // the same frame. Endless looping keeps all n alive however many iterations the library
        // chooses; a finite tween would finish and make later frames cheaper.
        TweenSystem::MoveLocal(o, {0, 0, 5}, 1.0f + (i % 7) * 0.1f)
            .SetEase(Ease::Linear)
            .SetLoops(TweenHandle::kEndless, LoopType::Yoyo);
    }
    TweenSystem& tweens = rt->GetSubsystem<TweenSystem>();
    for (auto _ : state) tweens.OnLateFrame(kDt);
    state.counters["ns_per_tween"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace but in the same source file, where StepReceiver can still
// be named without a qualifier.
PLATFORM_REGISTER_COMPONENT(StepReceiver, "Bench.StepReceiver")

BENCHMARK_MAIN();
