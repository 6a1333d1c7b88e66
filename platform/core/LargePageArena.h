#pragma once
// Room for memory that is made once and kept for good (the chunks behind
// KeptBlocks), carved out of regions of 2 MiB, aligned to 2 MiB, that the
// kernel is asked to back with large pages. A crowd's objects, components
// and their lists then lie on a few large pages instead of thousands of
// small ones, and a pass over a thousand characters no longer misses the
// processor's address translations at nearly every object.
//
// Where large pages are not offered (another system, the kernel's setting
// off, the advice refused) a region is ordinary memory, and where no region
// can be mapped a request is served from the heap; either way it works the
// same. What is taken is never given back piece by piece: the regions go
// with the arena. No lock: one owner thread.

#include <cstddef>
#include <vector>

#include "platform/core/Prefetch.h"

namespace platform {

class LargePageArena {
public:
    static constexpr std::size_t kRegionBytes = std::size_t{2} << 20;
    static constexpr std::size_t kAlignment = kCacheLineBytes;
    // Requests above this get a region of their own (whole large pages),
    // so that they do not waste the rest of a shared one.
    static constexpr std::size_t kLargestShared = kRegionBytes / 4;

    LargePageArena() = default;
    ~LargePageArena();
    LargePageArena(const LargePageArena&) = delete;
    LargePageArena& operator=(const LargePageArena&) = delete;

    // bytes (at least one) rounded up to kAlignment, aligned to kAlignment.
    void* Take(std::size_t bytes);

    // Regions mapped so far, and how many of them the kernel took the
    // large-page advice for (0 where it is not offered).
    std::size_t Regions() const { return regions_.size(); }
    std::size_t AdvisedRegions() const { return advised_; }
    // Bytes handed out, the rounding included.
    std::size_t BytesTaken() const { return taken_; }

private:
    struct Region {
        void* base;
        std::size_t bytes;
        bool mapped;  // false: from the heap
    };
    // A new region of at least bytes (whole large pages).
    Region& NewRegion(std::size_t bytes);

    std::vector<Region> regions_;
    char* cursor_ = nullptr;  // the rest of the shared region
    std::size_t left_ = 0;
    std::size_t advised_ = 0;
    std::size_t taken_ = 0;
};

}  // namespace platform
