#include "platform/core/KeptBlocks.h"

#include <algorithm>
#include <new>

#include "platform/core/MemoryPoison.h"

namespace platform {

namespace {

struct Link {
    Link* next;
};

constexpr std::size_t kClasses = KeptBlocks::kLargest / KeptBlocks::kGrain;
// A size's first refill makes about this many bytes of blocks at once (at
// least one block); each later one twice as many as the one before, up to
// the most.
constexpr std::size_t kFirstChunkBytes = 4096;
constexpr std::size_t kMostChunkBytes = 64 * 1024;

struct Lists {
    Link* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    std::size_t nextChunkBytes[kClasses] = {};
    // Every chunk made, linked through its first grain, so all stay reachable.
    void* chunks = nullptr;
};

Lists& KeptLists() {
    // Never destroyed: an object in a static may be dropped after the
    // other statics are gone.
    static Lists* lists = new Lists();
    return *lists;
}

// 1..16 → 0, 17..32 → 1, …
std::size_t ClassOf(std::size_t size) { return (size + KeptBlocks::kGrain - 1) / KeptBlocks::kGrain - 1; }

void Push(Lists& lists, std::size_t c, void* block) {
    auto* l = static_cast<Link*>(block);
    l->next = lists.head[c];
    lists.head[c] = l;
    ++lists.count[c];
    // Poisoned past its link: a use of a freed object is still reported.
    HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), (c + 1) * KeptBlocks::kGrain - sizeof(Link));
}

// An empty list is refilled a chunk of blocks at a time, so that when the
// most held at once keeps growing (handles to gone objects kept all level
// long hold their life tokens), one allocation serves many new blocks. The
// chunks of a size that keeps growing grow with it, as a vector's room
// does: what is made ahead stays below what that size already holds.
void Refill(Lists& lists, std::size_t c) {
    const std::size_t block = (c + 1) * KeptBlocks::kGrain;
    std::size_t& bytes = lists.nextChunkBytes[c];
    if (bytes == 0) bytes = kFirstChunkBytes;
    const std::size_t n = std::max<std::size_t>(1, bytes / block);
    bytes = std::min(kMostChunkBytes, 2 * bytes);
    char* chunk = static_cast<char*>(::operator new(KeptBlocks::kGrain + n * block));
    *reinterpret_cast<void**>(chunk) = lists.chunks;
    lists.chunks = chunk;
    // Pushed last to first, so that blocks are handed out in address order.
    for (std::size_t i = n; i-- > 0;) Push(lists, c, chunk + KeptBlocks::kGrain + i * block);
}

}  // namespace

void* KeptBlocks::Take(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = KeptLists();
    if (!lists.head[c]) Refill(lists, c);
    Link* l = lists.head[c];
    HUBRUSH_UNPOISON(l, (c + 1) * kGrain);
    lists.head[c] = l->next;
    --lists.count[c];
    return l;
}

void KeptBlocks::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > kLargest) {
        ::operator delete(block);
        return;
    }
    Push(KeptLists(), ClassOf(size), block);
}

#if defined(__SANITIZE_ADDRESS__)
void* KeptBlocks::TakeUnlessChecked(std::size_t size) { return ::operator new(size); }
void KeptBlocks::GiveUnlessChecked(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
void* KeptBlocks::TakeUnlessChecked(std::size_t size) { return Take(size); }
void KeptBlocks::GiveUnlessChecked(void* block, std::size_t size) noexcept { Give(block, size); }
#endif

std::size_t KeptBlocks::Kept(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargest) return 0;
    return KeptLists().count[ClassOf(size)];
}

}  // namespace platform
