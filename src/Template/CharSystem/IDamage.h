#pragma once

namespace Template::CharSystem {

class IFighter;

// An amount of damage and the fighter that deals it.
class IDamage {
public:
    virtual ~IDamage() = default;
    virtual float value() const = 0;
    virtual void SetValue(float value) = 0;
    virtual IFighter* fighter() const = 0;
};

}  // namespace Template::CharSystem
