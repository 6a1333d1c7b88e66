/*
 * Puts the player on a rigid body and replaces the base class's reward: a kill adds a follower to
 * the crowd and no longer doubles hit points and damage.
 */
#include "example2/Player.h"

#include "Template/CharSystem/DirectionPhysics.h"
#include "example2/SubCharacter.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace example2 {

std::unique_ptr<Template::CharSystem::Movement> Player::CreateMovement() {
    return std::make_unique<Template::CharSystem::DirectionPhysics>(FindComponentRef<platform::RigidBody>(), kMovingSpeed,
                                                                   kLookingSpeed);
}

void Player::OnKill(Template::CharSystem::Character* victim) {
    platform::SceneObject* source = _subCharacter.Get();
    if (!source) return;
    const glm::vec3 at = victim->Node().Position();
    platform::SceneObject& copy = GetRuntime().Copy(*source, at, victim->Node().Rotation());
    // The source object is kept inactive in the scene, so the copy is switched on explicitly.
    copy.SetActive(true);
    SubCharacter* follower = copy.FindComponent<SubCharacter>();
    // A copy without a SubCharacter remains in the scene but does not join the crowd.
    if (!follower) return;
    // The leader is set before joining, since a follower needs both to move.
    follower->SetLeader(this);
    _crowd.Add(follower);
}

}  // namespace example2

PLATFORM_REGISTER_COMPONENT(example2::Player, "example2.Player")
