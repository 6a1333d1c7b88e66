/*
 * Gives the wandering enemy a mover that works through the NavAgent; choosing targets, stepping
 * and dying stay in WanderingEnemy.
 */
#include "example1/EnemyNavMeshDestination.h"

#include "Template/CharSystem/DestinatorNavMesh.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavAgent.h"

namespace example1 {

// WanderingEnemy::OnCreate calls this once and then resets the mover to the enemy's node.
std::unique_ptr<Template::CharSystem::Destinator> EnemyNavMeshDestination::CreateDestinator() {
    return std::make_unique<Template::CharSystem::DestinatorNavMesh>(FindComponentRef<platform::NavAgent>(),
                                                                    _settings.movingSpeed, _settings.lookingSpeed);
}

}  // namespace example1

PLATFORM_REGISTER_COMPONENT(example1::EnemyNavMeshDestination, "example1.EnemyNavMeshDestination")
