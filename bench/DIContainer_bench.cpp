// Service lookups: the single slot, and a list snapshot picked with
// AsSingleton. Both should cost a few nanoseconds whatever the number of
// registered types and allocate nothing ("allocs/iter" must read 0).

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Engine/DI/DIContainer.h"

namespace {

using Engine::DI::DIContainer;

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct Service : IService {
    int Value() const override { return 1; }
};
template <int N>
struct Other {
    int id = N;
};

// Many other registered types must not slow a lookup down.
template <int... I>
void RegisterMany(std::integer_sequence<int, I...>) {
    static Service s;
    ((void)DIContainer::GetAsSingle<Other<I>>(), ...);
    (DIContainer::RegisterAsSingle<Other<I>>(std::make_shared<Other<I>>()), ...);
}

void Report(benchmark::State& state, long before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
}

void BM_GetAsSingle(benchmark::State& state) {
    static Service service;
    DIContainer::RegisterAsSingle<IService>(&service);
    RegisterMany(std::make_integer_sequence<int, 200>{});
    const long before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(DIContainer::GetAsSingle<IService>());
    Report(state, before);
}
BENCHMARK(BM_GetAsSingle);

// A list whose first `range(0)` entries are null.
void BM_AsSingletonOfBind(benchmark::State& state) {
    DIContainer::Clear<IService>();
    const std::vector<IService*> nulls(static_cast<size_t>(state.range(0)), nullptr);
    DIContainer::RegisterRange<IService>(nulls);
    static Service live;
    DIContainer::Register<IService>(&live);
    const long before = bench::Allocations();
    for (auto _ : state) {
        auto picked = DIContainer::AsSingleton(DIContainer::Bind<IService>());
        benchmark::DoNotOptimize(picked.Get());
    }
    Report(state, before);
}
BENCHMARK(BM_AsSingletonOfBind)->Arg(0)->Arg(1)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
