/*
 * Drives a character through its navigation agent, either walking or being placed while it waits.
 * MoveTo enables the agent and gives it a destination, and Stop clears the path. The placement
 * methods enable the agent just for the warp or path query and turn it off again, so a waiting
 * character does not walk. Both dragging overloads share one path object, whose content lasts
 * until the next query.
 */
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterMover {

void CharacterNavMeshMover::Describe(platform::TypeBuilder<CharacterNavMeshMover>& t) {
    t.Field("_animator", &CharacterNavMeshMover::_animator)
            .Field("_lookSpeed", &CharacterNavMeshMover::_lookSpeed)
            .Field("_navMeshAgent", &CharacterNavMeshMover::_navMeshAgent);
}

void CharacterNavMeshMover::OnCreate() {
    // Path corners are reused by every calculation.
    _path.corners.reserve(16);
    // At the default of 50 degrees per second a half turn takes 180 / 50 = 3.6 seconds.
    if (_navMeshAgent) _navMeshAgent->SetAngularSpeed(_lookSpeed);
}

void CharacterNavMeshMover::MoveTo(const glm::vec3& target) {
    platform::NavAgent& agent = *_navMeshAgent;
    // Comes before the destination is set, because a placed character's agent has been left
    // disabled.
    agent.SetEnabled(true);
    if (_animator) _animator->PlayRun();
    agent.SetDestination(target);
}

void CharacterNavMeshMover::Stop() {
    platform::NavAgent& agent = *_navMeshAgent;
    agent.ResetPath();
    agent.Warp(Node().Position());
    if (_animator) _animator->StopRun();
}

float CharacterNavMeshMover::Speed() const { return _navMeshAgent ? _navMeshAgent->Speed() : 0.0f; }

void CharacterNavMeshMover::SetMovingSpeed(float newSpeed) { _navMeshAgent->SetSpeed(newSpeed); }

void CharacterNavMeshMover::ChangeEnabled(bool enabled) { _navMeshAgent->SetEnabled(enabled); }

void CharacterNavMeshMover::SetSpawnPosition(const glm::vec3& spawnPosition) {
    platform::NavAgent& agent = *_navMeshAgent;
    agent.SetEnabled(true);
    agent.Warp(spawnPosition);
    agent.SetEnabled(false);
}

void CharacterNavMeshMover::SetSpawnPositionDrug(const glm::vec3& spawnPosition) {
    platform::NavAgent& agent = *_navMeshAgent;
    agent.SetEnabled(true);
    // A path that ends short of the point fails the status test, and the character stays where it
    // was.
    if (agent.CalculatePath(spawnPosition, _path) && _path.status == platform::NavPathStatus::Complete)
        agent.Warp(spawnPosition);
    agent.SetEnabled(false);
}

void CharacterNavMeshMover::SetSpawnPositionDrug(const glm::vec3& targetPosition, const glm::vec3& spawnPosition) {
    platform::NavAgent& agent = *_navMeshAgent;
    agent.SetEnabled(true);
    if (agent.CalculatePath(targetPosition, _path) && _path.status == platform::NavPathStatus::Complete) {
        agent.Warp(targetPosition);
    } else {
        platform::SceneNode& node = agent.Node();
        node.SetPosition(targetPosition);
        // For a target (7, 0, 3), a spawn point (0, 1, -4) and a closest edge at x = 5, the node
        // ends at (5, 1, -4).
        platform::NavEdgeHit edge;
        // Without an edge the node keeps the target position.
        if (agent.FindClosestEdge(edge)) node.SetPosition({edge.point.x, spawnPosition.y, spawnPosition.z});
    }
    agent.SetEnabled(false);
}

}  // namespace Codebase::CharacterFolder::CharacterMover

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterMover::CharacterNavMeshMover,
                            "Codebase.CharacterFolder.CharacterMover.CharacterNavMeshMover")
