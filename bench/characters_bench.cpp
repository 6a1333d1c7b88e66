// Characters once released: one frame of N characters running down their
// lanes (mover, walking and battle states, finders, animators, labels),
// with the heap allocations per frame. Nothing on the game side should
// allocate per character and frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Data/ModelsContainer.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/IRoutineRunner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"

namespace {

using Codebase::CharacterFolder::Character;
using Codebase::CharacterFolder::CharacterBuilder::CharacterBuilder;
using Codebase::CharacterFolder::Parameters::CharacterParameters;

// Times whole runtime steps over characters that the game's own builder and pool made, on a bare
// ground box with no scene logic beside them. Arena holds the runtime and what the characters
// share: one routine runner, one set of power settings, one enhancer and one pool. Its constructor
// prepares these, Release then adds one character per call, and Measure comes last because it
// warms up and times whatever has been released by then.
constexpr float kDt = 1.0f / 60.0f;

class Runner : public platform::Behaviour, public Codebase::Logic::IRoutineRunner {
public:
    // The qualified call picks the base class version. A plain StartRoutine would find this
    // override again and recurse without end.
    platform::RoutineHandle StartRoutine(platform::Routine r) override { return Behaviour::StartRoutine(std::move(r)); }
    void StopRoutine(platform::RoutineHandle h) override { Behaviour::StopRoutine(h); }
};

class Enhancer : public Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer {
public:
    // Handed out by reference, so a listener added through the interface hears the Invoke that
    // Release makes on the member directly.
    platform::Callback<int32_t>& ChangedPower() override { return power; }
    platform::Callback<float>& ChangedPowerFloat() override { return powerFloat; }
    platform::Callback<int32_t> power;
    platform::Callback<float> powerFloat;
};

struct Arena {
    // Declared first and so destroyed last: the builders, the pool and the enhancer go while the
    // runtime still exists.
    std::unique_ptr<platform::Runtime> rt;
    Runner* runner = nullptr;
    // Borrowed: ownership moves to the runtime's assets at the end of the constructor.
    Codebase::Data::LevelPowerSettings* settings = nullptr;
    std::shared_ptr<Codebase::CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool =
        std::make_shared<Codebase::CharacterHubFolder::CharacterPoolFolder::CharacterPool>();
    std::vector<std::shared_ptr<CharacterBuilder>> builders;
    Enhancer enhancer;

    explicit Arena(float length) {
        rt = bench::MakeRuntime("hubrush-bench-characters");
        // The raw string is closed and reopened around the length, so 400 yields a scale of [80,
        // 1, 400.000000].
        rt->LoadSceneFromJson("Arena", R"({"objects": [{"name": "Ground", "layer": 4, "position": [0, -0.5, 0],
            "scale": [80, 1, )" + std::to_string(length) + R"(], "components": [{"type": "Platform.BoxCollider"},
            {"type": "Platform.NavWalkable"}]}]})");
        runner = &rt->CreateObject("Level").AddComponent<Runner>();
        auto owned = std::make_unique<Codebase::Data::LevelPowerSettings>();
        // Taken before the move into Adopt, after which owned can no longer be used to reach the
        // settings.
        settings = owned.get();
        settings->MaxLevel = 10;
        settings->StepChangeLevel = 5;
        settings->CharacterSpeed = 3.0f;
        settings->AnimationSpeed = 1.0f;
        settings->ScaleCurve = platform::Curve::Linear(0, 1, 50, 1.6f);
        rt->Assets().Adopt("BenchPowerSettings", std::move(owned));
    }
    Character& Release(bool player, const glm::vec3& at, const glm::vec3& target, int32_t power) {
        auto& models = rt->Assets().Load<Codebase::Data::ModelsContainer>(player ? "Characters/PlayerBrawlers"
                                                                                 : "Characters/EnemyBrawlers");
        auto b = std::make_shared<CharacterBuilder>(&models, settings, nullptr);
        b->SetPool(pool);
        b->TryCreateCharacterModel(at, glm::quat(1, 0, 0, 0), nullptr);
        b->SetCharacterParameters(std::make_shared<CharacterParameters>(&enhancer, settings, runner));
        b->SetTarget(target);
        // All builders share this enhancer, so the call reaches every listener attached at that
        // moment, not just those of the new character.
        enhancer.power.Invoke(power);
        Character& c = *b->CurrentCharacter();
        b->Release();
        // Keeps a share of the builder after the local one ends with this call.
        builders.push_back(b);
        return c;
    }
};

void Measure(benchmark::State& state, Arena& arena, int characters) {
    for (int i = 0; i < 60; ++i) arena.rt->Step(kDt);  // everyone under way
    long frames = 0;
    // Read after the warm-up, so building the characters and their first second of frames stay out
    // of the count.
    const long before = bench::Allocations();
    for (auto _ : state) {
        arena.rt->Step(kDt);
        ++frames;
    }
    const long allocations = bench::Allocations() - before;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    // Rate with invert gives time divided by frames times characters, in seconds: 1000 frames of
    // 50 characters in 0.1 s come to 2e-6.
    state.counters["ns/character"] = benchmark::Counter(static_cast<double>(frames) * characters,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// N characters running side by side down a long lane (no one to meet).
void BM_CharactersRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Arena arena(400.0f);
    for (int i = 0; i < n; ++i) {
        // Centres of n equal slices of -35 to 35: ten characters stand 7 apart from -31.5 to 31.5,
        // fifty stand 1.4 apart.
        const float x = -35.0f + 70.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        arena.Release(true, {x, 0, -190}, {x, 0, 190}, 7);
    }
    Measure(state, arena, n);
}
BENCHMARK(BM_CharactersRunning)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
