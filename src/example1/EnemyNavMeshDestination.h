#pragma once

#include "example1/WanderingEnemy.h"

namespace example1 {

// Wanders on the navigation mesh with the agent on its object.
class EnemyNavMeshDestination : public WanderingEnemy {
public:
    static void Describe(platform::TypeBuilder<EnemyNavMeshDestination>& t) { t.Base<WanderingEnemy>(); }

protected:
    std::unique_ptr<Template::CharSystem::Destinator> CreateDestinator() override;
};

}  // namespace example1
