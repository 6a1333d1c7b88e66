/*
 * Turns an attack request into one exchange of damage, split over two moments. TryAttack checks
 * that the character may attack and has something in its hit sphere, then StartAttack stores the
 * target, subscribes to the animator's attack event and plays the swing. When the event arrives,
 * OnAttacked drops the subscription, notifies listeners and, if both sides still exist, lets them
 * reduce each other's power.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/CombatLogicCharacter.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Main/Sound/SoundCue.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat {

void CombatLogicCharacter::Describe(platform::TypeBuilder<CombatLogicCharacter>& t) {
    t.Field("_root", &CombatLogicCharacter::_root)
            .Field("_damageRadius", &CombatLogicCharacter::_damageRadius)
            .Field("_layerMask", &CombatLogicCharacter::_layerMask);
}

namespace {
// An object whose destruction is requested can still be alive for a while, so both conditions
// count as gone.
bool IsGoing(const platform::SceneObject& o) { return !o.IsAlive() || o.IsDestroyRequested(); }
}  // namespace

bool CombatLogicCharacter::TryAttack(platform::SceneObject* targetTransform) {
    if (!_root->Character()->Parameters()) return false;
    if (_root->Animator()->State() == Logic::AnimationFolder::AnimatorState::Attack) return false;
    const platform::SceneNode& node = Node();
    // The sphere is centred one forward vector ahead: with a length of 1 and the default radius of
    // 0.5 it reaches from 0.5 to 1.5 units in front. The array holds at most three colliders.
    const int found = GetRuntime().GetSubsystem<platform::PhysicsWorld>().OverlapSphere(
        node.Position() + node.Forward(), _damageRadius, _hits, _layerMask);
    // Whatever the mask lets through counts here; whether the target itself is among the hits is
    // checked in StartAttack.
    if (found == 0) return false;
    StartAttack(targetTransform);
    return true;
}

void CombatLogicCharacter::StartAttack(platform::SceneObject* targetTransform) {
    if (!targetTransform) return;
    // All three slots, also those the latest query left as they were.
    bool inReach = false;
    for (const auto& hit : _hits)
        if (platform::Collider* c = hit.Get(); c && &c->Owner() == targetTransform) inReach = true;
    if (!inReach) return;

    _targetTransform = platform::Ref<platform::SceneObject>(targetTransform);
    CharacterAnimator& animator = *_root->Animator();
    // One swing resolves one attack: a newer start replaces an unresolved one.
    DropAttackSubscription();
    // Remembers the provider, so that the later unsubscribe goes to the same object. Subscribing
    // before PlayAttack means the swing's event cannot come too early.
    _subscribedProvider = animator.EventProvider();
    if (_subscribedProvider) _subscribedProvider->Attacked().Subscribe(this, &CombatLogicCharacter::OnAttacked);
    animator.PlayAttack();
    _root->Node().LookAt(targetTransform->Node().Position());
}

void CombatLogicCharacter::OnAttacked() {
    // Dropped before the listeners run; otherwise an attack started by a listener would lose its
    // new subscription here.
    DropAttackSubscription();
    _endAttack.Invoke();
    // A character on its way out neither deals nor takes this blow.
    if (IsGoing(Owner()) || IsGoing(_root->Owner())) return;
    platform::SceneObject* target = _targetTransform.Get();
    if (!target || IsGoing(*target)) return;
    AppleDamage(*target);
}

void CombatLogicCharacter::AppleDamage(platform::SceneObject& target) {
    auto* enemy = target.FindComponent<CharacterFolder::Character>();
    if (!enemy || !enemy->Parameters()) return;
    // Keep both records alive through the exchange (a death check may run).
    const std::shared_ptr<Parameters::CharacterParameters> enemyParameters = enemy->Parameters();
    const std::shared_ptr<Parameters::CharacterParameters> ownParameters = _root->Character()->Parameters();
    if (!ownParameters) return;
    // Read before either side is reduced, so both blows use the power from before the exchange:
    // with 5 against an enemy's 3, the enemy is reduced by 5 and the character by 3.
    const int32_t enemyPower = enemyParameters->Power();
    enemyParameters->ReducePower(ownParameters->Power());
    ownParameters->ReducePower(enemyPower);
    Main::Sound::SoundCue::Raise(Main::Sound::SoundMoment::FightBlow);
}

// Also clears the reference, so a repeated call does nothing.
void CombatLogicCharacter::DropAttackSubscription() {
    if (_subscribedProvider) _subscribedProvider->Attacked().Unsubscribe(this, &CombatLogicCharacter::OnAttacked);
    _subscribedProvider = nullptr;
}

void CombatLogicCharacter::OnDestroy() { DropAttackSubscription(); }

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::Combat::CombatLogicCharacter,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.Combat.CombatLogicCharacter")
