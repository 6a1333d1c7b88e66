#include "platform/core/KeptBlocks.h"

#include <new>

#include "platform/core/MemoryPoison.h"

namespace platform {

namespace {

struct Link {
    Link* next;
};

constexpr std::size_t kClasses = KeptBlocks::kLargest / KeptBlocks::kGrain;

struct Lists {
    Link* head[kClasses] = {};
    std::size_t count[kClasses] = {};
};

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
    const std::size_t c = ClassOf(size);
    Lists& lists = KeptLists();
    if (Link* l = lists.head[c]) {
        HUBRUSH_UNPOISON(l, (c + 1) * kGrain);
        lists.head[c] = l->next;
        --lists.count[c];
        return l;
    }
    return ::operator new((c + 1) * kGrain);
}

void KeptBlocks::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = ClassOf(size);
    Lists& lists = KeptLists();
    auto* l = static_cast<Link*>(block);
    l->next = lists.head[c];
    lists.head[c] = l;
    ++lists.count[c];
    // Poisoned past its link: a use of the freed object is still reported.
    HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), (c + 1) * kGrain - sizeof(Link));
}

std::size_t KeptBlocks::Kept(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return 0;
    return KeptLists().count[ClassOf(size)];
}

}  // namespace platform
