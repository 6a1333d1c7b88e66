#pragma once
// On every character, next to its body collider: the first hub the body
// bumps into is struck once, with the character's whole power, at the blow
// of its attack animation; then the character is destroyed. Which hubs a
// body can touch is settled by the physics layers.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class CharacterRoot;
}
namespace Codebase::Logic::AnimationFolder {
class AnimatorEventProvider;
}

namespace Codebase::CharacterHubFolder {

class CharacterHubLife;

class HubCharacterAttackLogic : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<HubCharacterAttackLogic>& t);

    bool IsAttack() const { return _isAttack; }

    void OnContactBegin(const platform::Contact& contact) override;
    void OnDisable() override;

private:
    void OnAttacked();
    void UnsubscribeAttacked();

    platform::Ref<CharacterFolder::CharacterRoot> _root;
    platform::Ref<CharacterHubLife> _targetHubLife;
    bool _isAttack = false;
    // The provider OnAttacked was subscribed to (the model may change later).
    platform::Ref<Logic::AnimationFolder::AnimatorEventProvider> _attackEvents;
};

}  // namespace Codebase::CharacterHubFolder
