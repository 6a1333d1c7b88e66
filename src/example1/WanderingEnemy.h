#pragma once
// An enemy that walks to random points inside its X and Z ranges, picking
// a new one on each arrival, and is destroyed when it dies. Subclasses
// supply the mover.

#include <memory>

#include "Template/CharSystem/Character.h"
#include "Template/CharSystem/Destinator.h"
#include "example1/EnemySettings.h"
#include "platform/core/TypeBuilder.h"

namespace example1 {

class WanderingEnemy : public Template::CharSystem::Character {
public:
    static void Describe(platform::TypeBuilder<WanderingEnemy>& t) { t.Field("_settings", &WanderingEnemy::_settings); }

    void OnCreate() override;
    // The navigation mesh of the scene exists from the first frame on.
    void OnStart() override { NextDestination(); }
    void OnPhysicsStep() override;

    const Template::CharSystem::Destinator& destinator() const { return *_destinator; }

protected:
    virtual std::unique_ptr<Template::CharSystem::Destinator> CreateDestinator() = 0;
    std::shared_ptr<Template::CharSystem::IAttacked> DefineAttacked() override;
    void OnDead(const Template::CharSystem::IDamage* damage) override;

    EnemySettings _settings;

private:
    void NextDestination();

    std::unique_ptr<Template::CharSystem::Destinator> _destinator;
};

}  // namespace example1
