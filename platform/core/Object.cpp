#include "platform/core/Object.h"

#include <cstddef>

#include "platform/core/KeptBlocks.h"

namespace platform {

namespace {

uint64_t g_nextInstanceId = 1;

// Life tokens (with their shared owner's count) come from kept blocks
// (KeptBlocks): objects are made and freed all battle long, each with a
// token, and a pooled copy takes new ones each time it is parked. Kept
// blocks are never given back, as a handle in a static may let go of its
// token after everything else has ended.
template <class T>
struct TokenAllocator {
    using value_type = T;
    TokenAllocator() = default;
    template <class U>
    TokenAllocator(const TokenAllocator<U>&) {}

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= KeptBlocks::kGrain, "a kept block is aligned for a token");
        return static_cast<T*>(KeptBlocks::Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { KeptBlocks::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TokenAllocator<U>&) const {
        return true;
    }
};

std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(TokenAllocator<LifeToken>{}); }

}  // namespace

Object::Object() : life_(NewToken()), id_(g_nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

#if defined(__SANITIZE_ADDRESS__)
void* Object::operator new(std::size_t size) { return ::operator new(size); }
void Object::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }
#else
void* Object::operator new(std::size_t size) { return KeptBlocks::Take(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { KeptBlocks::Give(p, size); }
#endif

void Object::Renew() {
    life_->alive = false;
    life_ = NewToken();
    id_ = g_nextInstanceId++;
}

}  // namespace platform
