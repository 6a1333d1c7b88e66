// Audio costs: one device block mixed with N voices playing (audio thread),
// and the frame's side of a play: a sound queued, and a burst of the same
// moment from a crowded battle, almost all of it held back by the cool-down.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchRuntime.h"
#include "Main/Sound/SoundCue.h"
#include "Main/Sound/SoundEvents.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SoundClip.h"
#include "platform/core/Runtime.h"

using namespace platform;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;  // frames per device callback, as the SDL output asks

// N voices kept playing: a long clip, restarted whenever one ends.
void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    auto clip = std::make_shared<const SoundClip>(std::vector<float>(kRate * 5, 0.01f), kRate);
    AudioMixer mixer(kRate, voices);
    std::vector<float> out(kBlock * 2);
    auto fill = [&] {
        for (int i = mixer.ActiveVoices(); i < voices; ++i) mixer.Submit({clip.get(), 0.5f, 1.1f, i});
    };
    fill();
    mixer.Render(out.data(), kBlock, 2);
    const long before = bench::Allocations();
    for (auto _ : state) {
        mixer.Render(out.data(), kBlock, 2);
        benchmark::DoNotOptimize(out.data());
        if (mixer.ActiveVoices() < voices) fill();
    }
    state.counters["allocs/block"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["voices"] = mixer.ActiveVoices();
    // The share of the device's time one block takes: 512 frames are 10.7 ms of sound.
    state.counters["block_ms"] = 1000.0 * kBlock / kRate;
}
BENCHMARK(BM_MixBlock)->Arg(1)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

// Every sound of the bank queued once from the frame (cool-down check,
// variation, queue push); per play. The frame between rounds is not timed.
void BM_PlayQueued(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench-audio");
    auto& audio = rt->GetSubsystem<AudioSystem>();
    const int32_t sounds = static_cast<int32_t>(audio.Bank().Size());
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        for (int32_t s = 0; s < sounds; ++s) benchmark::DoNotOptimize(audio.Play(s));
        allocs += bench::Allocations() - before;
        state.PauseTiming();
        for (int k = 0; k < 5; ++k) rt->Step(0.25f);  // past every cool-down; the null output drains the queue
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * sounds);
    state.counters["allocs/play"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations() * sounds));
}
BENCHMARK(BM_PlayQueued)->Iterations(2000)->Unit(benchmark::kNanosecond);

// 500 blows raised in one frame through the scene's sound events: one is
// queued, the rest stop at the cool-down. Per raise.
void BM_BurstOfOneMoment(benchmark::State& state) {
    auto rt = bench::MakeRuntime("hubrush-bench-audio");
    rt->CreateObject("Sound").AddComponent<Main::Sound::SoundEvents>();
    rt->Step(1.0f / 60.0f);
    long allocs = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        for (int i = 0; i < 500; ++i) Main::Sound::SoundCue::Raise(Main::Sound::SoundMoment::FightBlow);
        allocs += bench::Allocations() - before;
        state.PauseTiming();
        rt->Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 500);
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations() * 500));
}
BENCHMARK(BM_BurstOfOneMoment)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
