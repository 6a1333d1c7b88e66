#include "platform/core/RoutineFramePool.h"

#include <new>

#include "platform/core/MemoryPoison.h"

namespace platform::RoutineFramePool {

namespace {

constexpr std::size_t kStep = 64;    // bytes per size class
constexpr std::size_t kClasses = 16;  // up to 1 KiB

struct Link {
    Link* next;
};

struct Pool {
    Link* heads[kClasses] = {};
    std::size_t kept = 0;
    ~Pool() {
        for (std::size_t c = 0; c < kClasses; ++c)
            while (Link* l = heads[c]) {
                HUBRUSH_UNPOISON(l, (c + 1) * kStep);
                heads[c] = l->next;
                ::operator delete(l);
            }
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
    if (Link* l = pool.heads[c]) {
        HUBRUSH_UNPOISON(l, (c + 1) * kStep);
        pool.heads[c] = l->next;
        --pool.kept;
        return l;
    }
    return ::operator new((c + 1) * kStep);
}

void Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    Pool& pool = ThisThread();
    auto* l = static_cast<Link*>(frame);
    l->next = pool.heads[c];
    pool.heads[c] = l;
    ++pool.kept;
    // Poisoned past its link: a use after the routine ended is still reported.
    HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), (c + 1) * kStep - sizeof(Link));
}

std::size_t KeptCount() { return ThisThread().kept; }

}  // namespace platform::RoutineFramePool
