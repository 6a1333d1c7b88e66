#pragma once

#include "Template/CharSystem/IDamage.h"
#include "platform/core/Ref.h"

namespace Template::CharSystem {

class Fighter;

// Damage tied to the fighter that deals it.
class Damage : public IDamage {
public:
    // A missing fighter: argument-null error.
    Damage(Fighter* fighter, float value);

    float value() const override { return m_Value; }
    void SetValue(float value) override { m_Value = value; }
    IFighter* fighter() const override;
    // Replaces the fighter and returns it.
    Fighter* SetFighter(Fighter* fighter);

private:
    platform::Ref<Fighter> m_Fighter;
    float m_Value = 0.0f;
};

}  // namespace Template::CharSystem
