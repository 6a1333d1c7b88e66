// Engine-core costs: every-frame moments, waiting routines, template copies,
// scene loads and mass destruction.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace {

// Measures single engine paths on small synthetic components, with a runtime built afresh inside
// each benchmark function. The four frame benchmarks (dense and sparse components, waiting and
// resuming routines) run one untimed step before their loop, so first-frame work is not counted.
// Empty supplies a per-frame call with no body, Quiet has no such call, and Linked carries fields
// and a reference for the copying and loading tests. Linked is also created by its registered name
// from JSON text, so the texts, its field names and the registration have to agree.
class Empty : public platform::Behaviour {
public:
    void OnFrame() override {}
};

class Linked : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<Linked>& t) {
        // These names are the keys used in the JSON texts below; renaming one means changing those
        // texts too.
        t.Field("speed", &Linked::speed).Field("label", &Linked::label).Field("other", &Linked::other);
    }
    float speed = 1;
    std::string label = "x";
    platform::Ref<platform::SceneObject> other;
};

void EveryFrameMoments(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) rt->CreateObject("B").AddComponent<Empty>();
    rt->Step(1.0f / 60);
    for (auto _ : state) rt->Step(1.0f / 60);
    // Time divided by steps times n, in seconds: 100 steps of 10000 components in 0.02 s give
    // 2e-8, or 20 ns each.
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(EveryFrameMoments)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A component with only created/destroyed moments: nothing to call per frame.
class Quiet : public platform::Behaviour {
public:
    // The count is per instance, so it goes from 0 to 1 and back, just enough work to give both
    // moments a body.
    void OnCreate() override { ++created; }
    void OnDestroy() override { --created; }
    int created = 0;
};

// n components, one in ten with an every-frame moment: the frame should cost
// the tenth, not all n.
void SparseEveryFrameMoments(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = rt->CreateObject("B");
        // With n at 10000 this makes 1000 Empty and 9000 Quiet components.
        if (i % 10 == 0)
            o.AddComponent<Empty>();
        else
            o.AddComponent<Quiet>();
    }
    rt->Step(1.0f / 60);
    for (auto _ : state) rt->Step(1.0f / 60);
    // Divides by all n components, not by the tenth that is called, so the figure compares
    // directly with the dense benchmark's.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(SparseEveryFrameMoments)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Destroys n objects in one frame (two components each, every fourth with
// three children of one component), as roots (arg 1 = 0) or all under one
// parent (arg 1 = 1). Per-object cost should not grow with n.
void MassDestroy(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    const int n = static_cast<int>(state.range(0));
    const bool underOneParent = state.range(1) != 0;
    // These stay alive through all iterations, so the runtime never becomes empty when the
    // fighters go.
    for (int i = 0; i < 50; ++i) rt->CreateObject("Bystander").AddComponent<Quiet>();
    std::vector<platform::SceneObject*> doomed;
    // clear keeps this capacity, so later rounds refill the list without reallocating.
    doomed.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        // A null parent makes the fighters roots; otherwise a new parent is made for each
        // iteration.
        platform::SceneObject* army = underOneParent ? &rt->CreateObject("Army") : nullptr;
        doomed.clear();
        for (int i = 0; i < n; ++i) {
            auto& o = rt->CreateObject("Fighter", army);
            o.AddComponent<Quiet>();
            o.AddComponent<Linked>();
            // For n = 100 this adds 75 parts under 25 fighters. They are not put in doomed and go
            // only through their parent, and the per-object counter does not include them in n.
            if (i % 4 == 0)
                for (int k = 0; k < 3; ++k) rt->CreateObject("Part", &o).AddComponent<Quiet>();
            doomed.push_back(&o);
        }
        // Lets the new objects live through a frame before the timing starts, so their first-frame
        // work is not charged to destruction.
        rt->Step(1.0f / 60);
        state.ResumeTiming();
        for (auto* o : doomed) rt->Destroy(o);
        // Timed together with the Destroy calls, so that work they leave for the frame is counted
        // as well.
        rt->Step(1.0f / 60);
        state.PauseTiming();
        // The emptied parent is cleared away untimed; otherwise one more would pile up with each
        // iteration.
        if (army) {
            rt->Destroy(army);
            rt->Step(1.0f / 60);
        }
        state.ResumeTiming();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MassDestroy)->ArgsProduct({{100, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

platform::Routine Waiter() {
    // At 1/60 s per step a wait lasts about 60000 steps, so until then the loop measures waiting
    // and not resuming.
    for (;;) co_await platform::Wait(1000.0f);
}

void WaitingRoutines(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    const int n = static_cast<int>(state.range(0));
    auto& host = rt->CreateObject("Host").AddComponent<Empty>();
    host.SetEnabled(false);  // only the routines cost
    for (int i = 0; i < n; ++i) host.StartRoutine(Waiter());
    rt->Step(1.0f / 60);
    // Read after the routines were started and stepped once, so their creation does not count as a
    // per-frame allocation.
    const long before = bench::Allocations();
    for (auto _ : state) rt->Step(1.0f / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The coroutine keeps the reference, not a copy, so the caller's counter must outlive every
// resume.
platform::Routine Ticker(int& ticks) {
    for (;;) {
        ++ticks;
        co_await platform::NextFrame();
    }
}

void ResumingRoutines(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    const int n = static_cast<int>(state.range(0));
    auto& host = rt->CreateObject("Host").AddComponent<Empty>();
    host.SetEnabled(false);
    int ticks = 0;
    for (int i = 0; i < n; ++i) host.StartRoutine(Ticker(ticks));
    rt->Step(1.0f / 60);
    const long before = bench::Allocations();
    for (auto _ : state) rt->Step(1.0f / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
    // Each routine yields for one frame at a time, so steps times n is the number of resumes.
    state.counters["ns_per_resume"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResumingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 20 objects (a root and 19 children), two components each.
std::string TemplateJson() {
    std::ostringstream s;
    // The root points at child c0 and every child points back at the root, so the tree holds
    // references in both directions.
    s << R"({"id": "root", "name": "Root", "components": [{"type": "Bench.Linked", "other": {"ref": "c0"}},)"
      << R"({"type": "Bench.Linked", "label": "second"}], "children": [)";
    for (int i = 0; i < 19; ++i) {
        if (i) s << ",";
        s << R"({"id": "c)" << i << R"(", "name": "Child", "position": [0, 1, 0], "components": [)"
          << R"({"type": "Bench.Linked", "other": {"ref": "root"}}, {"type": "Bench.Linked", "speed": 2}]})";
    }
    s << "]}";
    return s.str();
}

void CopyTemplateOf20Objects(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    // The template library reads files; build the source tree once from a scene instead.
    rt->LoadSceneFromJson("Bench", std::string(R"({"objects": [)") + TemplateJson() + "]}");
    platform::SceneObject* source = rt->FindObjectByName("Root");
    // Keeps the source out of the frames stepped below; each copy is switched on explicitly,
    // within the timed part.
    source->SetActive(false);
    int made = 0;
    for (auto _ : state) {
        auto& copy = rt->Copy(*source, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        copy.SetActive(true);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        // The step comes before this round's Destroy, so the one at copy 256 frees copies 1 to
        // 255, and copy 256 waits for the step at 512.
        if (++made % 256 == 0) rt->Step(1.0f / 60);  // free the copies now and then
        rt->Destroy(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(CopyTemplateOf20Objects)->Unit(benchmark::kMicrosecond);

void LoadSceneOf500Objects(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench");
    std::ostringstream s;
    s << R"({"objects": [)";
    for (int i = 0; i < 500; ++i) {
        if (i) s << ",";
        // Every object refers to o0, the first one included, which therefore points at itself.
        s << R"({"id": "o)" << i << R"(", "name": "Obj", "position": [)" << i << R"(, 0, 0], "rotation": [0, 90, 0],)"
          << R"("components": [{"type": "Bench.Linked", "speed": 3, "label": "obj", "other": {"ref": "o0"}}]})";
    }
    s << "]}";
    // Built once before the loop, so the timing covers loading the text and not composing it.
    const std::string text = s.str();
    for (auto _ : state) rt->LoadSceneFromJson("Big", text, "Big.json");
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(LoadSceneOf500Objects)->Unit(benchmark::kMillisecond);

}  // namespace

// The string must match the "type" values in the JSON texts above.
PLATFORM_REGISTER_COMPONENT(Linked, "Bench.Linked")

BENCHMARK_MAIN();
