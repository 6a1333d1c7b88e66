#include "platform/core/Object.h"

#include <cstddef>

#include "platform/core/KeptAllocator.h"
#include "platform/core/KeptBlocks.h"

namespace platform {

namespace {

uint64_t g_nextInstanceId = 1;

// Life tokens (with their shared owner's count) come from kept blocks:
// objects are made and freed all battle long, each with a token, and a
// pooled copy takes new ones each time it is parked. Kept blocks are never
// given back, as a handle in a static may let go of its token after
// everything else has ended.
std::shared_ptr<LifeToken> NewToken() { return std::allocate_shared<LifeToken>(KeptAllocator<LifeToken>{}); }

}  // namespace

Object::Object() : life_(NewToken()), id_(g_nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

void* Object::operator new(std::size_t size) { return KeptBlocks::TakeUnlessChecked(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { KeptBlocks::GiveUnlessChecked(p, size); }

void Object::Renew() {
    life_->alive = false;
    life_ = NewToken();
    id_ = g_nextInstanceId++;
}

}  // namespace platform
