#include "platform/core/Object.h"

namespace platform {

namespace {
uint64_t g_nextInstanceId = 1;
}

Object::Object() : life_(std::make_shared<LifeToken>()), id_(g_nextInstanceId++) {}

Object::~Object() { life_->alive = false; }

void Object::Renew() {
    life_->alive = false;
    life_ = std::make_shared<LifeToken>();
    id_ = g_nextInstanceId++;
}

}  // namespace platform
