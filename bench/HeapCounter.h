#pragma once
// Counts every heap allocation of the program: malloc, calloc and realloc
// over glibc's own entry points, so Bullet's and Detour's allocations are
// seen as well as C++ new (which allocates through malloc). Include it from
// exactly one source file of a benchmark program.

#include <atomic>
#include <cstddef>

namespace bench {
inline std::atomic<long> g_heapAllocations{0};
inline long HeapAllocations() { return g_heapAllocations.load(std::memory_order_relaxed); }
}  // namespace bench

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) {
    bench::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    bench::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    bench::g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
}
