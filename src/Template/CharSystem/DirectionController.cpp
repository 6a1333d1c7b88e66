/*
 * Moves a capsule in two passes: first along the steering direction, then by a fall velocity that
 * gravity builds up. Reset reads the gravity and clears the fall, so until it has run the capsule
 * does not fall.
 */
#include "Template/CharSystem/DirectionController.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace Template::CharSystem {

bool DirectionController::isMoving() const { return AllowMove() && glm::length(m_Direction) > 0.0f; }

void DirectionController::Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) {
    Movement::Reset(transform, enableMove, enableLook);
    m_GravityValue = transform->Owner().GetRuntime().GetSubsystem<platform::PhysicsWorld>().Settings().Gravity().y;
    m_PlayerVelocity = glm::vec3(0.0f);
    m_GroundedPlayer = false;
}

void DirectionController::Move(float deltaTime) {
    platform::CharacterCapsule& controller = *m_Controller;
    m_GroundedPlayer = controller.IsGrounded();
    // Landing drops the fall speed gathered in the air; an upward speed is kept.
    if (m_GroundedPlayer && m_PlayerVelocity.y < 0.0f) m_PlayerVelocity.y = 0.0f;
    // With moving off only the steering stops; the fall below still runs.
    if (AllowMove()) controller.Move(m_Direction * m_MovingSpeed * deltaTime);
    // Gravity runs on the engine's step time, whatever deltaTime the caller passes.
    const float step = controller.GetRuntime().GetTime().DeltaTime();
    m_PlayerVelocity.y += m_GravityValue * step;
    // Uses the speed just updated: from rest, gravity -10 and a step of 0.1 give -1, a drop of
    // 0.1.
    controller.Move(m_PlayerVelocity * step);
}

}  // namespace Template::CharSystem

PLATFORM_REGISTER_RECORD(Template::CharSystem::DirectionController, "Template.CharSystem.DirectionController")
