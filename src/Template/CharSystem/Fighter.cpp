/*
 * Carries out a character's hits and kills. Attack and Kill first check the victim and the right
 * to attack, then hand this fighter's damage to the victim and report only what the victim
 * accepted. DefineComponents must run before either, since it creates that damage.
 */
#include "Template/CharSystem/Fighter.h"

#include "platform/core/Exceptions.h"

namespace Template::CharSystem {

void Fighter::DefineComponents() {
    m_Attacked = DefineAttacked();
    m_Damage = DefineDamage();
    if (!m_Damage) throw platform::NullReferenceException("The damage has a null value!...");
}

bool Fighter::AllowAttack() const { return !isDead() && m_EnableAttack; }

void Fighter::RequireVictim(const Character* victim) const {
    RequireInited();
    if (!victim) throw platform::NullReferenceException("The attacked has a null value!...");
}

bool Fighter::Attack(Character* victim, float) {
    RequireVictim(victim);
    if (!AllowAttack()) return false;
    // Read before the hit, so a kill is reported only when this hit turns a living victim dead.
    // Such a hit is reported twice: as an attack, then as a kill.
    const bool wasDead = victim->isDead();
    if (!victim->TakeDamage(m_Damage.get())) return false;
    OnAttackHandle.Invoke(victim, m_Damage.get(), false);
    OnAttack(victim);
    if (!wasDead && victim->isDead()) {
        OnAttackHandle.Invoke(victim, m_Damage.get(), true);
        OnKill(victim);
    }
    return true;
}

bool Fighter::Kill(Character* victim) {
    RequireVictim(victim);
    if (!AllowAttack() || victim->isDead()) return false;
    if (!victim->Killed(m_Damage.get()) || !victim->isDead()) return false;
    OnAttackHandle.Invoke(victim, m_Damage.get(), true);
    OnKill(victim);
    return true;
}

}  // namespace Template::CharSystem
