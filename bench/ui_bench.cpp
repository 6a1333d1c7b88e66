// UI canvas costs over 200 elements: a full layout pass (with layout groups)
// and a ray cast at a point covered by several elements.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "BenchRuntime.h"
#include "platform/core/Runtime.h"
#include "platform/render/ui/UiCanvas.h"
#include "platform/render/ui/UiImage.h"
#include "platform/render/ui/UiLayoutGroup.h"
#include "platform/render/ui/UiRayCaster.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiScaler.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

namespace {

using namespace platform;

// 20 grid panels of 9 cells (an image and a label each) under one canvas: 200 elements.
std::unique_ptr<Runtime> MakeUi() {
    auto rt = bench::MakeRuntime("hubrush-bench");
    SceneObject& canvas = rt->CreateObject("Canvas");
    canvas.AddComponent<UiRect>();
    canvas.AddComponent<UiScaler>();
    canvas.AddComponent<UiRayCaster>();
    canvas.AddComponent<UiCanvas>();
    // Counts panels, cells and labels so that cells stop at 200. A full panel adds 1 + 9 * 2 = 19,
    // so ten panels make 190. The eleventh gets four full cells and a fifth without a label, and
    // later panels get no cells.
    int elements = 0;
    for (int p = 0; p < 20; ++p) {
        SceneObject& panel = rt->CreateObject("Panel", &canvas);
        UiRect& r = panel.AddComponent<UiRect>();
        r.SetSize({1000, 500});
        // Panels are 500 units high but shifted by only 10 each, so they lie almost on top of one
        // another and a single point can fall inside many of them.
        r.SetPosition({0, static_cast<float>(p * 10)});
        panel.AddComponent<UiImage>();
        panel.AddComponent<UiGridLayout>().SetCellSize({300, 150});
        ++elements;
        for (int c = 0; c < 9 && elements < 200; ++c) {
            SceneObject& cell = rt->CreateObject("Cell", &panel);
            cell.AddComponent<UiRect>();
            cell.AddComponent<UiImage>();
            ++elements;
            if (elements < 200) {
                SceneObject& text = rt->CreateObject("Text", &cell);
                text.AddComponent<UiRect>().SetAnchors({0, 0}, {1, 1});
                text.AddComponent<UiText>().SetText("Cell");
                ++elements;
            }
        }
    }
    return rt;
}

void LayoutOfTwoHundredElements(benchmark::State& state) {
    auto rt = MakeUi();
    UiSystem& ui = rt->GetSubsystem<UiSystem>();
    for (auto _ : state) ui.UpdateLayout(true);
    state.counters["graphics"] = static_cast<double>(ui.GraphicCount());
}
BENCHMARK(LayoutOfTwoHundredElements)->Unit(benchmark::kMicrosecond);

void RaycastOverTwoHundredElements(benchmark::State& state) {
    auto rt = MakeUi();
    UiSystem& ui = rt->GetSubsystem<UiSystem>();
    // Laid out once before timing, so the rectangles are in place and the loop measures the ray
    // cast alone.
    ui.UpdateLayout(true);
    std::vector<UiRaycastResult> hits;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later casts can reuse its memory, and the hits
        // counter below shows one cast instead of a running total.
        hits.clear();
        ui.RaycastAll({270, 480}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(RaycastOverTwoHundredElements)->Unit(benchmark::kMicrosecond);

// Repeats the layout before every cast, unlike the benchmark above, so the result is the cost of
// both together, as in a frame where the layout is redone before a pointer is tested.
void LayoutAndRaycastOverTwoHundredElements(benchmark::State& state) {
    auto rt = MakeUi();
    UiSystem& ui = rt->GetSubsystem<UiSystem>();
    std::vector<UiRaycastResult> hits;
    for (auto _ : state) {
        ui.UpdateLayout(true);
        hits.clear();
        ui.RaycastAll({270, 480}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(LayoutAndRaycastOverTwoHundredElements)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
