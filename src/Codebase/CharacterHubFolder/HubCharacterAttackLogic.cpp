/*
 * Carries a character's strike on a hub from first contact to its own destruction. The contact
 * stops the character, remembers the hub and starts the attack animation; the animation's Attacked
 * event then deals the damage and destroys the character. Being disabled in between drops the
 * subscription, so no blow lands.
 */
#include "Codebase/CharacterHubFolder/HubCharacterAttackLogic.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterDestroyer.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/Logic/AnimationFolder/AnimatorEventProvider.h"
#include "platform/physics/Contact.h"

namespace Codebase::CharacterHubFolder {

void HubCharacterAttackLogic::Describe(platform::TypeBuilder<HubCharacterAttackLogic>& t) {
    t.Field("_root", &HubCharacterAttackLogic::_root);
}

void HubCharacterAttackLogic::OnContactBegin(const platform::Contact& contact) {
    // Nothing here resets the flag, so later contacts, even with another hub, are ignored.
    if (_isAttack) return;
    CharacterHubLife* life = contact.Other().FindComponent<CharacterHubLife>();
    // Returns before the flag is set, so touching something other than a hub does not use up the
    // strike.
    if (!life || !_root) return;
    _isAttack = true;
    CharacterFolder::CharacterRoot& root = *_root;
    if (root.BattleState()) root.BattleState()->AttackHub();
    if (root.Mover()) root.Mover()->Stop();
    _targetHubLife = life;
    if (root.Animator()) {
        _attackEvents = root.Animator()->EventProvider();
        // Subscribed before PlayAttack so that the blow cannot come unheard.
        if (_attackEvents) _attackEvents->Attacked().Subscribe(this, &HubCharacterAttackLogic::OnAttacked);
        root.Animator()->PlayAttack();
    }
}

void HubCharacterAttackLogic::OnAttacked() {
    // A hub destroyed meanwhile: the character stays in its attack pose.
    if (!_targetHubLife) return;
    // Done before the damage, so a repeated attack animation cannot strike twice.
    UnsubscribeAttacked();
    const auto& character = _root ? _root->Character() : platform::Ref<CharacterFolder::Character>();
    // The power is read at the blow, not at contact, so changes in between count. Without a
    // character or parameters it is 0, which leaves the health as it is but still raises
    // HealthChanged.
    const int32_t power = character && character->Parameters() ? character->Parameters()->Power() : 0;
    _targetHubLife->TryAddDamage(power);
    if (_root && _root->Destroyer()) _root->Destroyer()->DestroyCharacter();
}

void HubCharacterAttackLogic::OnDisable() { UnsubscribeAttacked(); }

void HubCharacterAttackLogic::UnsubscribeAttacked() {
    if (_attackEvents) _attackEvents->Attacked().Unsubscribe(this, &HubCharacterAttackLogic::OnAttacked);
    // Clearing the reference makes another call harmless, as when OnDisable follows a finished
    // blow.
    _attackEvents = nullptr;
}

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::HubCharacterAttackLogic,
                            "Codebase.CharacterHubFolder.HubCharacterAttackLogic")
