#pragma once
// A capsule moved by scripts that slides along solid colliders instead of
// passing through them, and knows whether it stands on ground. It is
// kinematic: triggers and contacts see it as a moving body. It does not
// fall by itself; callers add gravity to the motion they pass to Move.

#include "platform/physics/CapsuleCollider.h"

namespace platform {

class CharacterCapsule : public CapsuleCollider {
public:
    static void Describe(TypeBuilder<CharacterCapsule>& t) {
        t.Base<CapsuleCollider>();
        t.Field("slopeLimit", &CharacterCapsule::slopeLimit_).Field("skinWidth", &CharacterCapsule::skinWidth_);
    }

    // Moves the node by motion (world units), sliding along what it meets.
    // Returns true when anything was touched.
    bool Move(const glm::vec3& motion);
    // A surface no steeper than SlopeLimit was met by the last Move.
    bool IsGrounded() const { return grounded_; }
    // Actual displacement of the last Move divided by the frame's delta time.
    glm::vec3 Velocity() const { return velocity_; }
    float SlopeLimit() const { return slopeLimit_; }  // degrees
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float SkinWidth() const { return skinWidth_; }  // world units kept free around the capsule

protected:
    bool MovesWithoutBody() const override { return true; }

private:
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.01f;
    bool grounded_ = false;
    glm::vec3 velocity_{0.0f};
};

}  // namespace platform
