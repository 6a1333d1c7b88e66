/*
 * Leaves the walking to a navigation agent and passes it the mover's speed and target, while
 * arrival is still detected by the base Move.
 */
#include "Template/CharSystem/DestinatorNavMesh.h"

#include "platform/core/TypeRegistry.h"

namespace Template::CharSystem {

void DestinatorNavMesh::Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) {
    Destinator::Reset(transform, enableMove, enableLook);
    m_Agent->SetSpeed(m_MovingSpeed);
}

void DestinatorNavMesh::SetDestination(const glm::vec3& destination, bool autoDirection) {
    Destinator::SetDestination(destination, autoDirection);
    // The warp comes before the new target, so the agent sets out from where the node stands.
    m_Agent->Warp(transform().Position());
    m_Agent->SetDestination(destination);
}

void DestinatorNavMesh::SetMovingSpeed(float newSpeed) {
    Destinator::SetMovingSpeed(newSpeed);
    m_Agent->SetSpeed(newSpeed);
}

}  // namespace Template::CharSystem

PLATFORM_REGISTER_RECORD(Template::CharSystem::DestinatorNavMesh, "Template.CharSystem.DestinatorNavMesh")
