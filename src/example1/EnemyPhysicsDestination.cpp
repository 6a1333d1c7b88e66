/*
 * Gives the wandering enemy a mover that works through the RigidBody; choosing targets, stepping
 * and dying stay in WanderingEnemy.
 */
#include "example1/EnemyPhysicsDestination.h"

#include "Template/CharSystem/DestinatorPhysics.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/RigidBody.h"

namespace example1 {

// WanderingEnemy::OnCreate calls this once and then resets the mover to the enemy's node.
std::unique_ptr<Template::CharSystem::Destinator> EnemyPhysicsDestination::CreateDestinator() {
    return std::make_unique<Template::CharSystem::DestinatorPhysics>(FindComponentRef<platform::RigidBody>(),
                                                                    _settings.movingSpeed, _settings.lookingSpeed);
}

}  // namespace example1

PLATFORM_REGISTER_COMPONENT(example1::EnemyPhysicsDestination, "example1.EnemyPhysicsDestination")
