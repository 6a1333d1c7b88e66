#include "platform/core/RoutineFramePool.h"

#include <algorithm>
#include <new>

#include "platform/core/MemoryPoison.h"

namespace platform::RoutineFramePool {

namespace {

constexpr std::size_t kStep = 64;    // bytes per size class
constexpr std::size_t kClasses = 16;  // up to 1 KiB
// A class's first refill makes about this many bytes of frames (at least 4);
// each later one twice as many as the one before, up to the most.
constexpr std::size_t kFirstChunkBytes = 4096;
constexpr std::size_t kMostChunkBytes = 64 * 1024;

struct Link {
    Link* next;
};

// A chunk starts with this header; its frames follow, kStep-aligned.
struct Chunk {
    Chunk* next;
    std::size_t bytes;
};
constexpr std::size_t kHeader = (sizeof(Chunk) + kStep - 1) / kStep * kStep;

struct Pool {
    Link* heads[kClasses] = {};
    std::size_t nextChunkBytes[kClasses] = {};
    std::size_t kept = 0;
    std::size_t live = 0;  // frames handed out and not yet given back
    Chunk* chunks = nullptr;
    ~Pool() {
        // A live frame still lies in a chunk: then nothing is freed.
        if (live != 0) return;
        while (Chunk* c = chunks) {
            chunks = c->next;
            HUBRUSH_UNPOISON(c, c->bytes);
            ::operator delete(c);
        }
    }
};

Pool& ThisThread() {
    thread_local Pool pool;
    return pool;
}

// Size class of a frame, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

void Push(Pool& pool, std::size_t c, void* frame) {
    auto* l = static_cast<Link*>(frame);
    l->next = pool.heads[c];
    pool.heads[c] = l;
    ++pool.kept;
    // Poisoned past its link: a use after the routine ended is still reported.
    HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), (c + 1) * kStep - sizeof(Link));
}

void Refill(Pool& pool, std::size_t c) {
    const std::size_t frame = (c + 1) * kStep;
    std::size_t& bytes = pool.nextChunkBytes[c];
    if (bytes == 0) bytes = kFirstChunkBytes;
    const std::size_t n = std::max<std::size_t>(4, bytes / frame);
    bytes = std::min(kMostChunkBytes, 2 * bytes);
    const std::size_t total = kHeader + n * frame;
    char* raw = static_cast<char*>(::operator new(total));
    auto* chunk = reinterpret_cast<Chunk*>(raw);
    chunk->next = pool.chunks;
    chunk->bytes = total;
    pool.chunks = chunk;
    // Pushed last to first, so that frames are handed out in address order.
    for (std::size_t i = n; i-- > 0;) Push(pool, c, raw + kHeader + i * frame);
}

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pool& pool = ThisThread();
    if (!pool.heads[c]) Refill(pool, c);
    Link* l = pool.heads[c];
    HUBRUSH_UNPOISON(l, (c + 1) * kStep);
    pool.heads[c] = l->next;
    --pool.kept;
    ++pool.live;
    return l;
}

void Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThisThread();
    // A frame ended on another thread than the one that made it joins this
    // thread's lists; its own thread then counts it live and keeps its chunk.
    if (pool.live > 0) --pool.live;
    Push(pool, c, frame);
}

std::size_t KeptCount() { return ThisThread().kept; }

}  // namespace platform::RoutineFramePool
