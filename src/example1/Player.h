#pragma once
// The joystick's fighter: walks on a character capsule at the joystick's
// strength times movingSpeed, runs its animation at that strength, attacks
// the characters on layer 6 it touches, and grows stronger with each kill.

#include <memory>

#include "Template/CharSystem/Fighter.h"
#include "Template/CharSystem/Movement.h"
#include "example1/PlayerSettings.h"
#include "platform/animation/Animator.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace example1 {

class Player : public Template::CharSystem::Fighter {
public:
    static void Describe(platform::TypeBuilder<Player>& t) {
        t.Field("_settings", &Player::_settings).Field("_animator", &Player::_animator);
    }

    // Physics layer of the characters the player attacks.
    static constexpr int kVictimLayer = 6;

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const platform::Contact& contact) override;
    void OnTriggerBegin(platform::Collider& other) override;

    const PlayerSettings& settings() const { return _settings; }

protected:
    // The mover on this object; its speed is set every step.
    virtual std::unique_ptr<Template::CharSystem::Movement> CreateMovement();
    virtual float MovingSpeed() const { return _settings.movingSpeed; }

    std::shared_ptr<Template::CharSystem::IAttacked> DefineAttacked() override;
    std::shared_ptr<Template::CharSystem::IDamage> DefineDamage() override;
    // Doubles hit points and damage.
    void OnKill(Template::CharSystem::Character* victim) override;
    void OnDead(const Template::CharSystem::IDamage* damage) override;

    PlayerSettings _settings;

private:
    void Touch(platform::SceneObject& other);
    void Animate(bool moving, float strength);

    platform::Ref<platform::Animator> _animator;
    std::unique_ptr<Template::CharSystem::Movement> _movement;
};

}  // namespace example1
