/*
 * Turns a requested motion into one that stops at solid colliders and slides along them. In a
 * physics world Move sweeps from the synchronised centre, stops short of each hit, drops the part
 * of the motion that runs into the surface and sweeps the rest, then places the node once. Outside
 * a world the node takes the full motion.
 */
#include "platform/physics/CharacterCapsule.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

bool CharacterCapsule::Move(const glm::vec3& motion) {
    SceneNode& node = Node();
    const glm::vec3 start = node.Position();
    grounded_ = false;
    bool touched = false;
    PhysicsWorld* world = IsInWorld() ? GetRuntime().FindSubsystem<PhysicsWorld>() : nullptr;
    if (!world) {
        node.SetPosition(start + motion);
    } else {
        world->SyncTransforms();
        const float minUp = std::cos(glm::radians(slopeLimit_));
        glm::vec3 centre = WorldCenter();
        glm::vec3 remaining = motion;
        // A few slides cover a corner of two walls plus the floor.
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(remaining);
            if (len < 1e-6f) break;
            float fraction = 1.0f;
            glm::vec3 normal(0.0f);
            if (!world->SweepCapsule(*this, centre, centre + remaining, fraction, normal)) {
                centre += remaining;
                break;
            }
            touched = true;
            if (normal.y >= minUp) grounded_ = true;
            // With len 2, fraction 0.5 and skin 0.01 the capsule travels 0.99 and 1.01 is left to
            // slide. A hit nearer than the skin gives 0, not a step back.
            const float travel = std::max(0.0f, fraction * len - skinWidth_);
            centre += remaining * (travel / len);
            remaining *= (1.0f - travel / len);
            remaining -= normal * glm::dot(remaining, normal);
        }
        // WorldCenter still holds the centre from the sync above, so the difference is the total
        // displacement.
        node.SetPosition(start + (centre - WorldCenter()));
        world->SyncTransforms();
    }
    const float dt = GetRuntime().GetTime().DeltaTime();
    velocity_ = dt > 0.0f ? (node.Position() - start) / dt : glm::vec3(0.0f);
    return touched;
}

}  // namespace platform
