/*
 * Keeps the remaining hit points as one number that damage lowers and a kill sets to zero.
 */
#pragma once

#include "Template/CharSystem/IAttacked.h"
#include "platform/core/TypeBuilder.h"

namespace Template::CharSystem {

// Hit points, never below 0.
class Attacked : public IAttacked {
public:
    static void Describe(platform::TypeBuilder<Attacked>& t) { t.Field("m_HitPoint", &Attacked::m_HitPoint); }

    Attacked() = default;
    explicit Attacked(float hitPoint) : m_HitPoint(hitPoint) {}

    float hitPoint() const override { return m_HitPoint; }
    void SetHitPoint(float hitPoint) override { m_HitPoint = hitPoint; }
    // The loss is the damage times deltaTime: 10 damage with 0.5 takes 5 points, with 1 all 10.
    void TakeDamage(const IDamage& damage, float deltaTime) override;
    void MakeDead(const IDamage& damage) override;

private:
    float m_HitPoint = 0.0f;
};

}  // namespace Template::CharSystem
