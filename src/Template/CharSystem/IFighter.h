/*
 * Lets IDamage name its dealer without knowing the concrete fighter; Character is only declared
 * because the interface handles it purely by pointer.
 */
#pragma once

namespace Template::CharSystem {

class Character;

// Something that hurts and kills characters.
class IFighter {
public:
    virtual ~IFighter() = default;
    virtual bool EnableAttack() const = 0;
    virtual void SetEnableAttack(bool enable) = 0;
    virtual bool Attack(Character* victim, float deltaTime) = 0;
    virtual bool Kill(Character* victim) = 0;
    virtual bool AllowAttack() const = 0;
};

}  // namespace Template::CharSystem
