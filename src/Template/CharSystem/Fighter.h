#pragma once
// A character that also hurts and kills others with its own damage
// (DefineDamage). Each Attack deals the damage's full value once.

#include <memory>

#include "Template/CharSystem/Character.h"
#include "Template/CharSystem/IFighter.h"

namespace Template::CharSystem {

class Fighter : public Character, public IFighter {
public:
    bool EnableAttack() const override { return m_EnableAttack; }
    void SetEnableAttack(bool enable) override { m_EnableAttack = enable; }
    bool Attack(Character* victim, float deltaTime) override;
    bool Kill(Character* victim) override;
    bool AllowAttack() const override;

protected:
    void DefineComponents() override;
    virtual std::shared_ptr<IDamage> DefineDamage() = 0;
    virtual void OnKill(Character*) {}
    virtual void OnAttack(Character*) {}

    const std::shared_ptr<IDamage>& Damage() const { return m_Damage; }

private:
    using AttackAction = platform::Callback<Character*, const IDamage*, bool>;
    void RequireVictim(const Character* victim) const;

    // (victim, damage, isKill); only the fighter itself may listen.
    AttackAction OnAttackHandle;
    std::shared_ptr<IDamage> m_Damage;
    bool m_EnableAttack = true;
};

}  // namespace Template::CharSystem
