#pragma once

namespace Template::CharSystem {

class IDamage;

// A store of hit points.
class IAttacked {
public:
    virtual ~IAttacked() = default;
    virtual float hitPoint() const = 0;
    virtual void SetHitPoint(float hitPoint) = 0;
    // Takes damage.value() x deltaTime.
    virtual void TakeDamage(const IDamage& damage, float deltaTime) = 0;
    // Hit points to 0.
    virtual void MakeDead(const IDamage& damage) = 0;
};

}  // namespace Template::CharSystem
