// The battle field's own per-frame cost in the shipped "Main" scene with the
// second level (two sliding/spinning/standing obstacles, one with health,
// four panels, two hubs): idle before the start, and while the player holds
// a press (the hub's power growth steps and the waiting character follows).
// Nothing on the per-frame path of a hub, panel or obstacle should allocate.
// Argument 0 leaves the screens' canvas out, 1 keeps it.

#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"
#include "Codebase/Logic/AddForce/ClickController/ClickController.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Input/ControllerInputs.h"
#include "Main/GameManager.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/Runtime.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::unique_ptr<platform::Runtime> LoadSecondLevel(bool withCanvas) {
    auto rt = bench::MakeRuntime("hubrush-bench-field");
    rt->Assets().Load<Main::Level::LevelsData>("LevelsData").StartAtLevel(2, 2);
    rt->LoadSceneNow("Main");
    // Enemy presses would add characters, and the canvas lays itself out
    // every frame; only the field is measured here.
    if (!withCanvas)
        if (auto* canvas = rt->FindObjectByName("Canvas")) rt->Destroy(canvas);
    for (auto* ai : rt->FindAllComponents<Codebase::Logic::AddForce::ClickController::ArtificialIntelligenceClickController>())
        rt->Destroy(ai);
    for (int i = 0; i < 30; ++i) rt->Step(kDt);
    return rt;
}

void Measure(benchmark::State& state, platform::Runtime& rt) {
    long frames = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        rt.Step(kDt);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames);
}

void BM_FieldIdle(benchmark::State& state) {
    auto rt = LoadSecondLevel(state.range(0) != 0);
    Measure(state, *rt);
}
BENCHMARK(BM_FieldIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FieldHeldPress(benchmark::State& state) {
    auto rt = LoadSecondLevel(state.range(0) != 0);
    rt->FindFirstComponent<GameManager>()->MakeStarted();
    // The press is driven directly; without the canvas the pointer stays off.
    if (state.range(0) == 0) Engine::Input::ControllerInputs::s_EnableInputs = false;
    auto* clicks = rt->FindFirstComponent<Codebase::Logic::AddForce::ClickController::ClickController>();
    clicks->OnBeginDrag({});
    for (int i = 0; i < 30; ++i) rt->Step(kDt);  // the waiting character is built
    Measure(state, *rt);
    clicks->OnEndDrag({});
}
BENCHMARK(BM_FieldHeldPress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace

BENCHMARK_MAIN();
