/*
 * Steers a rigid body by rewriting its horizontal velocity and handing the vertical part back
 * unchanged. While moving is allowed the direction sets that velocity outright; otherwise each
 * Move shortens it until it is zero.
 */
#include "Template/CharSystem/DirectionPhysics.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Template::CharSystem {

DirectionPhysics::DirectionPhysics(platform::Ref<platform::RigidBody> rigidbody, float movingSpeed, float lookingSpeed)
    : Movement(movingSpeed, lookingSpeed), m_Rigidbody(std::move(rigidbody)) {
    if (m_Rigidbody != nullptr && !m_Rigidbody->IsRotationFrozen())
        m_Rigidbody->GetRuntime().GetLog().Error("Please freeze all rotation of rigidbody.");
}

bool DirectionPhysics::isMoving() const { return AllowMove() && glm::length(m_Direction) > 0.0f; }

void DirectionPhysics::Move(float deltaTime) {
    platform::RigidBody& body = *m_Rigidbody;
    const glm::vec3 current = body.Velocity();
    glm::vec2 flat(current.x, current.z);
    if (AllowMove()) {
        flat = glm::vec2(m_Direction.x, m_Direction.z) * m_MovingSpeed;
    } else {
        const float length = glm::length(flat);
        const float brake = m_MovingSpeed * deltaTime;
        // Slows without turning: (3, 4) has length 5, so a brake of 1 scales it by 0.8 to (2.4,
        // 3.2). The zero case stops it from reversing and covers a body already at rest.
        flat = length <= brake ? glm::vec2(0.0f) : flat * ((length - brake) / length);
    }
    body.SetVelocity({flat.x, current.y, flat.y});
}

}  // namespace Template::CharSystem

PLATFORM_REGISTER_RECORD(Template::CharSystem::DirectionPhysics, "Template.CharSystem.DirectionPhysics")
