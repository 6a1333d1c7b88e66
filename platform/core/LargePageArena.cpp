#include "platform/core/LargePageArena.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {

constexpr std::size_t RoundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

LargePageArena::~LargePageArena() {
    for (const Region& r : regions_) {
#if defined(__linux__)
        if (r.mapped) {
            munmap(r.base, r.bytes);
            continue;
        }
#endif
        ::operator delete(r.base, std::align_val_t{kAlignment});
    }
}

LargePageArena::Region& LargePageArena::NewRegion(std::size_t bytes) {
    bytes = RoundUp(bytes, kRegionBytes);
    // Room first, so that the push below cannot throw once memory is mapped.
    if (regions_.size() == regions_.capacity()) regions_.reserve(regions_.empty() ? 8 : 2 * regions_.size());
#if defined(__linux__)
    // Map a large page more than asked and trim both ends, so that the
    // region starts on a large-page boundary.
    const std::size_t span = bytes + kRegionBytes;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw != MAP_FAILED) {
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = RoundUp(start, kRegionBytes);
        if (aligned > start) munmap(raw, aligned - start);
        const std::uintptr_t end = start + span, used = aligned + bytes;
        if (end > used) munmap(reinterpret_cast<void*>(used), end - used);
        void* base = reinterpret_cast<void*>(aligned);
        if (madvise(base, bytes, MADV_HUGEPAGE) == 0) ++advised_;
        regions_.push_back({base, bytes, true});
        return regions_.back();
    }
#endif
    void* base = ::operator new(bytes, std::align_val_t{kAlignment});
    regions_.push_back({base, bytes, false});
    return regions_.back();
}

void* LargePageArena::Take(std::size_t bytes) {
    bytes = RoundUp(bytes == 0 ? 1 : bytes, kAlignment);
    taken_ += bytes;
    if (bytes > kLargestShared) return NewRegion(bytes).base;
    if (bytes > left_) {
        // The rest of the old region (under a quarter of it at worst) stays unused.
        Region& r = NewRegion(kRegionBytes);
        cursor_ = static_cast<char*>(r.base);
        left_ = r.bytes;
    }
    void* out = cursor_;
    cursor_ += bytes;
    left_ -= bytes;
    return out;
}

}  // namespace platform
