/*
 * Drives the fighter from engine callbacks. OnCreate builds the mover, which must exist before the
 * first physics step; each step then passes the joystick's vector to the mover and the animator.
 * Contacts and triggers both end in Touch, which decides whom to attack. Subclasses change the
 * walk through CreateMovement and MovingSpeed, and the reward through OnKill.
 */
#include "example1/Player.h"

#include <algorithm>
#include <sstream>

#include "Template/CharSystem/Attacked.h"
#include "Template/CharSystem/Damage.h"
#include "Template/CharSystem/DirectionController.h"
#include "joystick/ControllerJoystick.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

namespace example1 {

using namespace Template::CharSystem;

namespace {
// Shortest form, as the log reads best: 20, 2.5.
std::string Number(float v) {
    // Default stream formatting keeps six significant digits, so after many doublings the log
    // switches to exponents: 1234567 prints as 1.23457e+06.
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

void Player::OnCreate() {
    WakeUp();
    // Being virtual, this is called here and not in a constructor, where a subclass's override
    // would not be reached.
    _movement = CreateMovement();
    _movement->Reset(&Node(), true, true);
}

std::unique_ptr<Movement> Player::CreateMovement() {
    return std::make_unique<DirectionController>(FindComponentRef<platform::CharacterCapsule>(), _settings.movingSpeed,
                                                 _settings.lookingSpeed);
}

std::shared_ptr<IAttacked> Player::DefineAttacked() { return std::make_shared<Attacked>(_settings.hitPoint); }

std::shared_ptr<IDamage> Player::DefineDamage() {
    // The full name is needed because Damage alone finds the inherited method that OnKill uses.
    return std::make_shared<Template::CharSystem::Damage>(this, _settings.damage);
}

void Player::OnPhysicsStep() {
    if (isDead()) return;
    const glm::vec3 input = joystick::ControllerJoystick::vector();
    // The cap keeps a longer input from exceeding full speed. An input of (0.3, 0, 0.4) has length
    // 0.5, which at a moving speed of 5 gives 2.5.
    const float strength = std::min(glm::length(input), 1.0f);
    const float step = GetRuntime().GetTime().DeltaTime();
    _movement->SetDirection(input);
    _movement->SetMovingSpeed(strength * MovingSpeed());
    _movement->Move(step);
    _movement->Look(step);
    Animate(_movement->isMoving(), strength);
}

void Player::Animate(bool moving, float strength) {
    platform::Animator* animator = _animator.Get();
    // The animator is optional; without one the player still moves.
    if (!animator) return;
    animator->SetInteger("Run", moving ? 1 : -1);
    animator->SetSpeed(strength);
}

void Player::OnContactBegin(const platform::Contact& contact) { Touch(contact.Other()); }

void Player::OnTriggerBegin(platform::Collider& other) { Touch(other.Owner()); }

void Player::Touch(platform::SceneObject& other) {
    // The layer is read from the touched object itself, but the character may sit on one of its
    // ancestors, so a child collider must be on the victim layer too.
    if (other.Layer() != kVictimLayer) return;
    if (auto* victim = other.FindComponentInAncestors<Character>(); victim && victim != this)
        Attack(victim, GetRuntime().GetTime().DeltaTime());
}

// The doubling compounds: damage 10 becomes 20, 40, then 80 after three kills.
void Player::OnKill(Character*) {
    m_Attacked->SetHitPoint(m_Attacked->hitPoint() * 2.0f);
    Damage()->SetValue(Damage()->value() * 2.0f);
    GetRuntime().GetLog().Info("Damage: " + Number(Damage()->value()) + ", HitPoint: " + Number(m_Attacked->hitPoint()));
}

void Player::OnDead(const IDamage*) { GetRuntime().Destroy(Owner()); }

}  // namespace example1

PLATFORM_REGISTER_RECORD(example1::PlayerSettings, "example1.PlayerSettings")
PLATFORM_REGISTER_COMPONENT(example1::Player, "example1.Player")
