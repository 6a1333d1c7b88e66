#pragma once
// Base of a plain (non-engine) object that the container or a channel may
// hold by raw pointer (Subscribe(this), RegisterAsSingle(this)): it marks
// itself gone when destroyed, so a binding to it then reads as null instead
// of dangling. A copy is another object with a token of its own.

#include <memory>

#include "platform/core/Object.h"

namespace Engine::DI {

class TrackedObject {
public:
    TrackedObject() = default;
    TrackedObject(const TrackedObject&) {}
    TrackedObject& operator=(const TrackedObject&) { return *this; }
    virtual ~TrackedObject() { life_->alive = false; }

    const std::shared_ptr<platform::LifeToken>& Life() const { return life_; }

private:
    std::shared_ptr<platform::LifeToken> life_ = std::make_shared<platform::LifeToken>();
};

}  // namespace Engine::DI
