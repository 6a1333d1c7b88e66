/*
 * Stores a component's state changes and passes them to the runtime reached through its owner.
 * Setters write the new value before notifying, and a call that changes nothing stops early.
 */
#include "platform/core/Component.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// Requires an owner, since owner_ is dereferenced unchecked.
SceneNode& Component::Node() const { return owner_->Node(); }

Runtime& Component::GetRuntime() const { return owner_->GetRuntime(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_ && owner_->IsLive()) owner_->GetRuntime().OnEnabledChanged(*this);
}

void Component::SetMomentIdle(FrameMoment moment, bool idle) {
    const auto bit = static_cast<uint8_t>(moment);
    // Other moments keep their marks: with marks 5 and bit 4, clearing gives 5 & ~4 = 1.
    SetIdleMoments(static_cast<uint8_t>(idle ? idleMoments_ | bit : idleMoments_ & ~bit));
}

void Component::SetIdleMoments(uint8_t moments) {
    if (moments == idleMoments_) return;
    idleMoments_ = moments;
    if (created_ && owner_) owner_->GetRuntime().OnMomentIdleChanged(*this);
}

std::string Component::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Instance().FindFor(*this)) return info->name;
    return typeid(*this).name();
}

std::string ComponentContext(const Component& c, const char* moment) {
    // Without an owner the text starts with "?/", so null is never dereferenced.
    std::string objectName = c.HasOwner() ? c.Owner().Name() : "?";
    return objectName + "/" + c.TypeName() + "." + moment;
}

}  // namespace platform
