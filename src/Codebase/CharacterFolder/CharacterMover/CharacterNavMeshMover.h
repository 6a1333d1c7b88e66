#pragma once
// Movement of a character on the navigation mesh, through the navigation
// agent next to it: walking to a target, stopping, and exact placement of a
// waiting (agent disabled) character.

#include <glm/glm.hpp>

#include "Codebase/CharacterFolder/CharacterMover/ICharacterMover.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavPath.h"

namespace Codebase::CharacterFolder {
class CharacterAnimator;
}

namespace Codebase::CharacterFolder::CharacterMover {

class CharacterNavMeshMover : public platform::Behaviour, public ICharacterMover {
public:
    static void Describe(platform::TypeBuilder<CharacterNavMeshMover>& t);

    void OnCreate() override;

    // ICharacterMover
    void SetTarget(const glm::vec3& target) override { _target = target; }
    // Enables the agent, starts the run animation and walks to target.
    void MoveTo(const glm::vec3& target) override;
    void MoveToTarget() override { MoveTo(_target); }
    // Drops the path, holds the agent where its node is, stops the run animation.
    void Stop() override;

    const glm::vec3& Target() const { return _target; }
    // World units per second.
    float Speed() const;
    void SetMovingSpeed(float newSpeed);
    // Places the agent exactly at spawnPosition and leaves it disabled.
    void SetSpawnPosition(const glm::vec3& spawnPosition);
    // Dragging: moves there only when the mesh has a complete path to it.
    void SetSpawnPositionDrug(const glm::vec3& spawnPosition);
    // Dragging start: targetPosition when reachable, otherwise the x of the
    // closest mesh edge at the spawn point's height and depth.
    void SetSpawnPositionDrug(const glm::vec3& targetPosition, const glm::vec3& spawnPosition);
    void ChangeEnabled(bool enabled);

    const platform::Ref<platform::NavAgent>& Agent() const { return _navMeshAgent; }

private:
    platform::Ref<CharacterAnimator> _animator;
    float _lookSpeed = 50.0f;  // degrees per second
    platform::Ref<platform::NavAgent> _navMeshAgent;
    platform::NavPath _path;
    glm::vec3 _target{0.0f};
};

}  // namespace Codebase::CharacterFolder::CharacterMover
