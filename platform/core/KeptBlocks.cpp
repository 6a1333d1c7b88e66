#include "platform/core/KeptBlocks.h"

#include <new>

#include "platform/core/BlockLists.h"
#include "platform/core/LargePageArena.h"

namespace platform {

namespace {

// Kept chunks are never given back, so they can lie on large pages: a
// crowd's objects then span a few address translations, not thousands.
// Under AddressSanitizer they come from the heap, where the leak checker
// looks for the pointers they hold.
struct KeptChunks {
    static void* Allocate(std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
        return ::operator new(bytes);
#else
        // Never destroyed, as the lists are.
        static LargePageArena* arena = new LargePageArena();
        return arena->Take(bytes);
#endif
    }
};

// At least one block per refill: a size's first chunk holds as many as fit
// in a few kilobytes, one of the largest. The chunks of a size that keeps
// growing (handles to gone objects kept all level long hold their life
// tokens) grow with it, as a vector's room does: what is made ahead stays
// below what that size already holds.
using Lists = BlockLists<KeptBlocks::kGrain, KeptBlocks::kLargest / KeptBlocks::kGrain, 1, KeptChunks>;

Lists& KeptLists() {
    // Never destroyed: an object in a static may be dropped after the
    // other statics are gone.
    static Lists* lists = new Lists();
    return *lists;
}

// 1..16 → 0, 17..32 → 1, …
std::size_t ClassOf(std::size_t size) { return (size + KeptBlocks::kGrain - 1) / KeptBlocks::kGrain - 1; }

}  // namespace

void* KeptBlocks::Take(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    return KeptLists().Take(ClassOf(size));
}

void KeptBlocks::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    KeptLists().Give(block, ClassOf(size));
}

#if defined(__SANITIZE_ADDRESS__)
void* KeptBlocks::TakeUnlessChecked(std::size_t size) { return ::operator new(size); }
void KeptBlocks::GiveUnlessChecked(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
void* KeptBlocks::TakeUnlessChecked(std::size_t size) { return Take(size); }
void KeptBlocks::GiveUnlessChecked(void* block, std::size_t size) noexcept { Give(block, size); }
#endif

std::size_t KeptBlocks::SortKept() { return KeptLists().SortKept(); }

std::size_t KeptBlocks::Kept(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return 0;
    return KeptLists().Kept(ClassOf(size));
}

}  // namespace platform
