#pragma once
// Memory for things that are made and dropped over and over (scene
// objects and components, their life tokens and lists through
// KeptAllocator, state scripts each time an animator takes up its
// controller again, a copied look's node bindings): a freed block is kept
// on a list for its size and handed to the next of that size, and an empty
// list is refilled a few kilobytes of blocks at a time (at least one block;
// each refill of a size twice the bytes of the last, up to 64 KB), so that
// making more allocates nothing once the most ever alive at once have been
// made, and rarely while that still grows.
// Kept blocks are never given back, so their chunks come from a
// LargePageArena (large pages where the system offers them; the heap under
// AddressSanitizer). Blocks over kLargest bytes come from the heap as usual.
//
// Scene objects and what they own belong to the thread that runs the
// frame, so the lists have no lock.

#include <cstddef>

namespace platform {

class KeptBlocks {
public:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 4096;

    // Memory for size bytes, aligned for any type of up to kGrain.
    static void* Take(std::size_t size);
    // Gives back what Take(size) returned; size must be the same.
    static void Give(void* block, std::size_t size) noexcept;
    // Puts the blocks kept for each size back in address order (a level
    // load's moment: not inside a frame). Returns how many it sorted.
    static std::size_t SortKept();
    // Blocks kept for that size right now.
    static std::size_t Kept(std::size_t size);

    // As Take and Give, but from the heap under AddressSanitizer, so that a
    // use after free is still reported where a kept block handed straight
    // out again would hide it: for scene objects and their small lists.
    static void* TakeUnlessChecked(std::size_t size);
    static void GiveUnlessChecked(void* block, std::size_t size) noexcept;
};

}  // namespace platform
