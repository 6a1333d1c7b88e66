#pragma once

#include "example1/EnemyPhysicsDestination.h"

namespace example2 {

// The wandering physics enemy of the crowd scene.
class EnemyPhysicsDestination : public example1::EnemyPhysicsDestination {
public:
    static void Describe(platform::TypeBuilder<EnemyPhysicsDestination>& t) { t.Base<example1::EnemyPhysicsDestination>(); }
};

}  // namespace example2
