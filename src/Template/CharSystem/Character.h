#pragma once
// A behaviour that can be hurt and killed. Subclasses supply the hit-point
// store (DefineAttacked), call WakeUp() when they are created and react in
// the hooks (OnTakeDamage, OnDead).

#include <memory>

#include "Template/CharSystem/IAttacked.h"
#include "Template/CharSystem/IDamage.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"

namespace Template::CharSystem {

class Character : public platform::Behaviour {
public:
    // (damage, hit points left), after every accepted hit and the kill.
    using AttackedAction = platform::Callback<const IDamage*, float>;

    AttackedAction& attackedHandle() { return m_AttackedHandle; }
    bool isInited() const { return m_IsInited; }
    bool isDead() const { return m_IsDead; }
    platform::SceneObject& gameObject() const { return Owner(); }
    // The hit points left; 0 before WakeUp.
    float hitPoint() const { return m_Attacked ? m_Attacked->hitPoint() : 0.0f; }

    // One full hit of damage; false when the character refuses it.
    bool TakeDamage(const IDamage* damage);
    // Dead at once; false when the character refuses it.
    bool Killed(const IDamage* damage);
    virtual bool AllowAttacked() const;

protected:
    // Sets the character up once; later calls do nothing.
    void WakeUp();
    virtual void DefineComponents();
    virtual std::shared_ptr<IAttacked> DefineAttacked() = 0;
    virtual void OnTakeDamage(const IDamage*) {}
    virtual void OnDead(const IDamage*) {}

    // Shared checks of the operations that need a set-up character.
    void RequireInited() const;

    std::shared_ptr<IAttacked> m_Attacked;
    bool enableAttacked = true;

private:
    static void RequireDamage(const IDamage* damage);

    AttackedAction m_AttackedHandle;
    bool m_IsInited = false;
    bool m_IsDead = false;
};

}  // namespace Template::CharSystem
