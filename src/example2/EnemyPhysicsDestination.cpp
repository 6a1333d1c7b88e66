/*
 * Registers the enemy under its example2 name; all behaviour is inherited.
 */
#include "example2/EnemyPhysicsDestination.h"

#include "platform/core/TypeRegistry.h"

PLATFORM_REGISTER_COMPONENT(example2::EnemyPhysicsDestination, "example2.EnemyPhysicsDestination")
