// Navigation costs: baking a 20 x 60 arena with obstacles; one crowd
// update of N agents through the engine (plain, and with every node nudged
// by something else each frame) against raw dtCrowd::update on the same
// mesh with the same agents and targets; agents leaving and joining.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <glm/gtc/matrix_transform.hpp>

#include "BenchRuntime.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationWorld.h"

using namespace platform;

namespace {

// Runs the engine's crowd and a bare Detour crowd over one and the same arena, so that the
// difference shows what the engine adds. Arena, Start and Goal are fixed formulas shared by both
// sides, and both retarget on the same frames. The crowd runs call the update directly and not a
// whole runtime step, which keeps other subsystems out of the timing. In all of them the mesh has
// to be baked before any agent is added.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kRetargetFrames = 120;

// Scales first, then moves: for the floor, the unit cube corner (0.5, 0.5, 0.5) lands on (10, 0,
// 30), so its top lies at height 0.
glm::mat4 Box(glm::vec3 centre, glm::vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), centre), size); }

// A 20 x 60 floor with 36 pillars and walls in six rows.
std::vector<NavBox> Arena() {
    std::vector<NavBox> boxes{{Box({0, -0.5f, 0}, {20, 1, 60}), true}};
    for (int row = 0; row < 6; ++row)
        for (int k = 0; k < 6; ++k) {
            // Odd rows shift by 1.5, half the spacing, so pillars stand opposite the gaps of the
            // row before: even rows span -7.5 to 7.5, odd ones -6 to 9.
            const float x = -7.5f + 3.0f * k + (row % 2) * 1.5f;
            const float z = -22.5f + 9.0f * row;
            // Widths cycle through 1, 1.5 and 2 along a row; the false flag marks the box as an
            // obstacle.
            boxes.push_back({Box({x, 1, z}, {1.0f + (k % 3) * 0.5f, 2, 1.0f}), false});
        }
    return boxes;
}

glm::vec3 Start(int i) { return {-8.0f + 16.0f * ((i * 37) % 97) / 96.0f, 0.0f, -28.0f + (i % 8) * 0.8f}; }
glm::vec3 Goal(int i, int round) {
    // Even rounds aim at the far end and odd rounds back at the near one, so agents have to cross
    // the pillars each time.
    const float z = round % 2 == 0 ? 27.0f : -27.0f;
    return {-8.0f + 16.0f * ((i * 53) % 89) / 88.0f, 0.0f, z - (i % 8) * 0.8f * (round % 2 == 0 ? 1 : -1)};
}

void BM_BakeArena(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench-nav");
    const std::vector<NavBox> boxes = Arena();
    for (auto _ : state) {
        state.PauseTiming();
        auto nav = std::make_unique<NavigationWorld>(*rt);  // empty cache
        state.ResumeTiming();
        // The result is consumed so that the compiler cannot drop it as unused.
        benchmark::DoNotOptimize(nav->Bake(boxes));
        state.PauseTiming();
        // Destroyed while the clock is paused; leaving it to the end of the scope would charge it
        // to the bake.
        nav.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

// Engine crowd of n agents; nudge moves every node 2 mm sideways (back and
// forth) before each update, as a drag or a push by others would.
void RunEngineCrowd(benchmark::State& state, bool nudge) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-nav");
    NavigationWorld& nav = rt->GetSubsystem<NavigationWorld>();
    // Room for exactly n agents, the same as the raw crowd's init below, so both sides work with
    // equal limits.
    nav.SetCrowdCapacity(n);
    const auto boxes = Arena();
    nav.Bake(boxes);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = rt->CreateObject("Agent");
        o.Node().SetPosition(Start(i));
        auto& a = o.AddComponent<NavAgent>();
        a.SetRadius(0.3f);
        agents.push_back(&a);
    }
    int frame = 0, round = 0;
    double walked = 0.0;
    for (auto _ : state) {
        // True on frame 0, so agents have a goal before the first update. Later goals come every
        // 120 frames, 2 s of simulated time, and setting them is part of the measured time.
        if (frame % kRetargetFrames == 0) {
            for (int i = 0; i < n; ++i) agents[static_cast<size_t>(i)]->SetDestination(Goal(i, round));
            ++round;
        }
        if (nudge) {
            // Even frames move -2 mm and odd frames +2 mm, so the nudges cancel in pairs and add
            // no drift of their own.
            const glm::vec3 step(frame % 2 ? 0.002f : -0.002f, 0, 0);
            for (NavAgent* a : agents) a->Node().Translate(step);
        }
        nav.OnLateFrame(kDt);
        // Speed times step length sums the distance walked by all agents, from which the mean
        // speed is worked out after the loop.
        for (NavAgent* a : agents) walked += glm::length(a->Velocity()) * kDt;
        ++frame;
    }
    // The library multiplies n by the iterations and inverts the rate, giving seconds per agent
    // and update: 512 us for 256 agents is 2e-6.
    state.counters["us_per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    // Mean speed over the run (m/s): nudged agents must keep walking.
    state.counters["walk_speed"] = walked / (static_cast<double>(frame) * kDt * n);
}

void BM_CrowdUpdate_Engine(benchmark::State& state) { RunEngineCrowd(state, false); }
BENCHMARK(BM_CrowdUpdate_Engine)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate_EngineNudged(benchmark::State& state) { RunEngineCrowd(state, true); }
BENCHMARK(BM_CrowdUpdate_EngineNudged)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

// One agent leaving the crowd and one joining, with n others in it: the
// cost must not grow with n.
void BM_AgentChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-nav");
    NavigationWorld& nav = rt->GetSubsystem<NavigationWorld>();
    const auto boxes = Arena();
    nav.Bake(boxes);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < n; ++i) {
        SceneObject& o = rt->CreateObject("Agent");
        o.Node().SetPosition(Start(i));
        auto& a = o.AddComponent<NavAgent>();
        a.SetRadius(0.3f);
        agents.push_back(&a);
    }
    size_t k = 0;
    for (auto _ : state) {
        NavAgent& a = *agents[k];
        a.SetEnabled(false);
        a.SetEnabled(true);
        // Takes the agents in turn and wraps at the end, so the churn is not tied to a single one.
        k = (k + 1) % agents.size();
    }
    // No capacity is requested in this benchmark, so the one the crowd ended up with is reported.
    state.counters["capacity"] = nav.CrowdCapacity();
}
BENCHMARK(BM_AgentChurn)->Arg(128)->Arg(1024)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_CrowdUpdate_RawDetour(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto rt = bench::MakeRuntime("hubrush-bench-nav");
    NavigationWorld& nav = rt->GetSubsystem<NavigationWorld>();
    const auto boxes = Arena();
    nav.Bake(boxes);
    // Detour's init wants a non-const mesh. The mesh still belongs to nav, so it must not be freed
    // here and has to outlive the crowd and the query.
    auto* mesh = const_cast<dtNavMesh*>(nav.Mesh());
    dtCrowd* crowd = dtAllocCrowd();
    // The 0.5 is the largest agent radius the crowd must handle; the agents below use 0.3.
    crowd->init(n, 0.5f, mesh);
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    query->init(mesh, 4096);
    dtQueryFilter filter;
    // Half extents of the search box: 2 to each side and 4 up and down.
    const float ext[3] = {2, 4, 2};
    std::vector<int> ids;
    for (int i = 0; i < n; ++i) {
        dtCrowdAgentParams p{};
        p.radius = 0.3f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        // With a radius of 0.3 this is 3.6, and the path optimization range below is 9.
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        // Separation is left out of the flags, so agents keep apart through obstacle avoidance and
        // collision handling alone.
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS |
                        DT_CROWD_OPTIMIZE_TOPO;
        const glm::vec3 s = Start(i);
        dtPolyRef ref;
        float pos[3];
        // Snaps the start onto the mesh; the vector's three adjacent floats serve as the array
        // Detour expects.
        query->findNearestPoly(&s.x, ext, &filter, &ref, pos);
        ids.push_back(crowd->addAgent(pos, &p));
    }
    int frame = 0, round = 0;
    for (auto _ : state) {
        // The increment comes after the test, so the first pass sees frame 0 and sets targets
        // before the first update.
        if (frame++ % kRetargetFrames == 0) {
            for (int i = 0; i < n; ++i) {
                const glm::vec3 g = Goal(i, round);
                dtPolyRef ref;
                float pos[3];
                // A move request needs the polygon as well as the point on it, so each goal is
                // looked up first.
                query->findNearestPoly(&g.x, ext, &filter, &ref, pos);
                crowd->requestMoveTarget(ids[static_cast<size_t>(i)], ref, pos);
            }
            ++round;
        }
        crowd->update(kDt, nullptr);
    }
    state.counters["us_per_agent"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    // Both are released before the runtime, declared earlier, is destroyed together with the mesh
    // they use.
    dtFreeNavMeshQuery(query);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_CrowdUpdate_RawDetour)->Arg(128)->Arg(256)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
