#include "platform/core/Object.h"

#include <cstddef>
#include <new>

#include "platform/core/MemoryPoison.h"

namespace platform {

namespace {

uint64_t g_nextInstanceId = 1;

// Life tokens (with their shared owner's count) come from a list of kept
// blocks: objects are made and freed all battle long, each with a token, and
// a pooled copy takes new ones each time it is parked. The list grows to
// the most tokens ever held at once and is never given back, as a handle in
// a static may let go of its token after everything else has ended. Scene
// objects belong to the thread that runs the frame, so the list has no lock.
// When the list is empty it is refilled a chunk of tokens at a time: handles
// to gone objects may be kept for a long while (a hub's list of everything
// it released), so the most tokens held at once can keep growing, and one
// allocation then serves many new tokens.
template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}

    struct Link {
        Link* next;
    };
    static Link*& Head() {
        static Link* head = nullptr;
        return head;
    }

    // A chunk: a link to the previous chunk (so that every chunk stays
    // reachable), then its tokens.
    static constexpr std::size_t kChunkTokens = 64;
    static constexpr std::size_t kSlot = (sizeof(T) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                                         alignof(std::max_align_t);
    static void*& Chunks() {
        static void* chunks = nullptr;
        return chunks;
    }
    static void Refill() {
        char* chunk = static_cast<char*>(::operator new(alignof(std::max_align_t) + kChunkTokens * kSlot));
        *reinterpret_cast<void**>(chunk) = Chunks();
        Chunks() = chunk;
        char* first = chunk + alignof(std::max_align_t);
        // Linked last to first, so that tokens are handed out in address order.
        for (std::size_t i = kChunkTokens; i-- > 0;) {
            auto* l = reinterpret_cast<Link*>(first + i * kSlot);
            l->next = Head();
            Head() = l;
            HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), kSlot - sizeof(Link));
        }
    }

    T* allocate(std::size_t n) {
        static_assert(sizeof(T) >= sizeof(Link), "a kept block holds its link");
        static_assert(alignof(T) <= alignof(std::max_align_t), "a token fits a chunk's slot");
        if (n == 1) {
            if (!Head()) Refill();
            Link* l = Head();
            HUBRUSH_UNPOISON(l, sizeof(T));
            Head() = l->next;
            return reinterpret_cast<T*>(l);
        }
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        auto* l = reinterpret_cast<Link*>(p);
        l->next = Head();
        Head() = l;
        // Poisoned past its link: a use of the freed token is still reported.
        HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), sizeof(T) - sizeof(Link));
    }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>{}); }

}  // namespace

Object::Object() : life_(NewToken()), id_(g_nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

void Object::Renew() {
    life_->alive = false;
    life_ = NewToken();
    id_ = g_nextInstanceId++;
}

}  // namespace platform
