/*
 * Drives a rigid body toward the destination, taking a fresh heading from its current position at
 * each step.
 */
#include "Template/CharSystem/DestinatorPhysics.h"

#include "platform/core/TypeRegistry.h"

namespace Template::CharSystem {

void DestinatorPhysics::Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) {
    Destinator::Reset(transform, enableMove, enableLook);
    m_Velocity = glm::vec3(0.0f);
}

void DestinatorPhysics::MoveHandle(float) {
    const glm::vec3 to = m_Destination - transform().Position();
    const float length = glm::length(to);
    // The threshold avoids dividing by zero. Height counts in the length: an offset of (3, 4, 0)
    // gives x = 0.6, so speed 5 moves the body 3 per second horizontally.
    m_Velocity = length < 1e-5f ? glm::vec3(0.0f) : to / length;
    const glm::vec3 current = m_Rigidbody->Velocity();
    m_Rigidbody->SetVelocity({m_Velocity.x * m_MovingSpeed, current.y, m_Velocity.z * m_MovingSpeed});
}

}  // namespace Template::CharSystem

PLATFORM_REGISTER_RECORD(Template::CharSystem::DestinatorPhysics, "Template.CharSystem.DestinatorPhysics")
