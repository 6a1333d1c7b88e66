#pragma once
// A standard allocator over KeptBlocks, for what every object has a little
// of and is made and dropped all game long: its life token, its list of
// components, its node's list of children. Growing or dropping such a list
// then allocates nothing once as many have been alive at once.
//
// Under AddressSanitizer the memory comes from the heap
// (KeptBlocks::TakeUnlessChecked), so that a read through a list's old
// storage after it grew (a loop over children that adds one) is still
// reported.

#include <cstddef>
#include <new>
#include <vector>

#include "platform/core/KeptBlocks.h"

namespace platform {

template <class T>
struct KeptAllocator {
    using value_type = T;
    static_assert(alignof(T) <= KeptBlocks::kGrain, "a kept block is aligned for up to kGrain bytes");

    KeptAllocator() = default;
    template <class U>
    KeptAllocator(const KeptAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(KeptBlocks::TakeUnlessChecked(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { KeptBlocks::GiveUnlessChecked(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const KeptAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using KeptVector = std::vector<T, KeptAllocator<T>>;

}  // namespace platform
