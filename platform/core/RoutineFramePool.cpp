#include "platform/core/RoutineFramePool.h"

#include <new>

#include "platform/core/BlockLists.h"

namespace platform::RoutineFramePool {

namespace {

constexpr std::size_t kStep = 64;    // bytes per size class
constexpr std::size_t kClasses = 16;  // up to 1 KiB

struct Pool {
    BlockLists<kStep, kClasses, 4> lists;  // at least 4 frames per refill
    std::size_t live = 0;  // frames handed out and not yet given back
    ~Pool() {
        // A live frame still lies in a chunk: then nothing is freed.
        if (live == 0) lists.FreeChunks();
    }
};

Pool& ThisThread() {
    thread_local Pool pool;
    return pool;
}

// Size class of a frame, or kClasses when it is too large to keep.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    Pool& pool = ThisThread();
    ++pool.live;
    return pool.lists.Take(c);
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
    pool.lists.Give(frame, c);
}

std::size_t KeptCount() { return ThisThread().lists.KeptTotal(); }

}  // namespace platform::RoutineFramePool
