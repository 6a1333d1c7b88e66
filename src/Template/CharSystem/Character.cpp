/*
 * Runs a character from set-up to death: WakeUp builds the hit-point store once, TakeDamage lowers
 * it and Killed empties it. A hit that uses up the points goes on into Killed, so both ways of
 * dying share one path.
 */
#include "Template/CharSystem/Character.h"

#include "Template/CharSystem/Exceptions/NonIntializedException.h"
#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

void Character::RequireInited() const {
    if (!m_IsInited)
        throw Exceptions::NonIntializedException(
            "The character is didn't intialized please Call WakeUp() method before use this class.");
}

void Character::RequireDamage(const IDamage* damage) {
    if (!damage) throw platform::NullReferenceException("The damage has a null value!...");
}

void Character::WakeUp() {
    if (m_IsInited) return;
    DefineComponents();
    m_IsInited = true;
}

void Character::DefineComponents() { m_Attacked = DefineAttacked(); }

bool Character::AllowAttacked() const { return !m_IsDead && enableAttacked; }

bool Character::TakeDamage(const IDamage* damage) {
    RequireInited();
    RequireDamage(damage);
    if (!AllowAttacked()) return false;
    m_Attacked->TakeDamage(*damage, 1.0f);
    OnTakeDamage(damage);
    // Killed raises the event itself, so a fatal hit must not raise it here too.
    if (m_Attacked->hitPoint() <= 0.0f)
        Killed(damage);
    else
        m_AttackedHandle.Invoke(damage, m_Attacked->hitPoint());
    return true;
}

bool Character::Killed(const IDamage* damage) {
    RequireInited();
    RequireDamage(damage);
    if (!AllowAttacked()) return false;
    m_Attacked->MakeDead(*damage);
    // Set before the hook and the listeners run, so the base AllowAttacked refuses a further hit
    // made from inside them.
    m_IsDead = true;
    OnDead(damage);
    m_AttackedHandle.Invoke(damage, m_Attacked->hitPoint());
    return true;
}

}  // namespace Template::CharSystem
