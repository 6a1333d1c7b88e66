#pragma once
// Asking the processor ahead for memory a walk will read a few items on: the
// engine's objects lie all over the heap, and a loop over hundreds of them
// otherwise waits on each one in turn.

#include <cstddef>

namespace platform {

// The processor's cache line: what a prefetch brings, and what the engine's
// memory layouts that keep hot fields together are cut to.
inline constexpr size_t kCacheLineBytes = 64;
// bytes rounded up to whole cache lines.
constexpr size_t WholeCacheLines(size_t bytes) {
    return (bytes + kCacheLineBytes - 1) / kCacheLineBytes * kCacheLineBytes;
}

// Every cache line of the bytes [p, p + bytes); nothing for a null p. A
// prefetch never faults, so p may be memory that is no longer in use.
// Always inlined: a call to a function that only prefetches has no effect
// the compiler must keep, and it drops such calls.
[[gnu::always_inline]] inline void PrefetchBytes(const void* p, size_t bytes) {
    if (!p || bytes == 0) return;
    const char* c = static_cast<const char*>(p);
    for (size_t b = 0; b < bytes; b += kCacheLineBytes) __builtin_prefetch(c + b);
    __builtin_prefetch(c + bytes - 1);
}

template <class T>
[[gnu::always_inline]] inline void PrefetchObject(const T* p) {
    PrefetchBytes(p, sizeof(T));
}

}  // namespace platform
