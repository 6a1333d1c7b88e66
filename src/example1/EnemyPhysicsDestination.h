#pragma once

#include "example1/WanderingEnemy.h"

namespace example1 {

// Wanders by pushing the rigid body on its object.
class EnemyPhysicsDestination : public WanderingEnemy {
public:
    static void Describe(platform::TypeBuilder<EnemyPhysicsDestination>& t) { t.Base<WanderingEnemy>(); }

protected:
    std::unique_ptr<Template::CharSystem::Destinator> CreateDestinator() override;
};

}  // namespace example1
