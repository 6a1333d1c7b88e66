#pragma once
// Starts an attack on an enemy within reach and, at the attack's animation
// event, makes the two characters exchange damage.

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"

namespace Codebase::CharacterFolder {
class CharacterRoot;
}
namespace Codebase::Logic::AnimationFolder {
class AnimatorEventProvider;
}

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat {

class CombatLogicCharacter : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<CombatLogicCharacter>& t);

    // The fight state's listener is kept room for when the character is
    // made, not at its first fight.
    CombatLogicCharacter() { _endAttack.Reserve(1); }

    // False without parameters, while attacking, or when nothing is within
    // the hit sphere; true once an attack start was tried.
    bool TryAttack(platform::SceneObject* targetTransform);
    // Raised at the attack event, before damage is applied.
    platform::Callback<>& EndAttack() { return _endAttack; }

    const platform::Ref<platform::SceneObject>& TargetTransform() const { return _targetTransform; }
    const std::array<platform::Ref<platform::Collider>, 3>& Hits() const { return _hits; }

    void OnDestroy() override;

private:
    void StartAttack(platform::SceneObject* targetTransform);
    void OnAttacked();
    void AppleDamage(platform::SceneObject& target);
    void DropAttackSubscription();

    platform::Ref<CharacterRoot> _root;
    float _damageRadius = 0.5f;  // world units
    platform::LayerMask _layerMask;
    // Reused by every hit query; slots the latest query did not fill keep
    // what an earlier one put there.
    std::array<platform::Ref<platform::Collider>, 3> _hits;
    platform::Ref<platform::SceneObject> _targetTransform;
    platform::Callback<> _endAttack;
    // The event provider OnAttacked is subscribed to.
    platform::Ref<Logic::AnimationFolder::AnimatorEventProvider> _subscribedProvider;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat
