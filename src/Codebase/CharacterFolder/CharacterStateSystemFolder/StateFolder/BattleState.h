/*
 * Takes the character from walking into a fight and back, with the physics step as its driver. A
 * find event on a free character claims the enemy and stops the finder and the walk; the steps
 * that follow check the range, attack and wait out each attack. Ending the fight releases the
 * claim and restarts the finder and the walk. Being targeted while free instead triggers a single
 * swing, after which walking resumes.
 */
#pragma once
// The battle state, and the controller of the transitions between walking,
// answering an attacker and fighting. Decisions run each physics step.

#include <memory>

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/IsTarget.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/CharacterState.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class Character;
}
namespace Codebase::CharacterFolder::CharacterStateSystemFolder::Combat {
class CombatLogicCharacter;
}
namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {
class IFinder;
}
namespace Codebase::Logic::AnimationFolder {
class AnimatorEventProvider;
}

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

class MoveToTargetState;
class ApproachingTarget;

class BattleState : public CharacterState {
public:
    // Upper limit on the wait after an attack; an EndAttack event ends it sooner.
    static constexpr float kAttackWait = 2.0f;  // seconds

    static void Describe(platform::TypeBuilder<BattleState>& t);

    BattleState();

    // This character's own claim, borrowed by an enemy that fights it.
    Combat::IsTarget& IsTarget() const { return *_isTarget; }
    const std::shared_ptr<Combat::IsTarget>& IsTargetShared() const { return _isTarget; }
    // The character struck a hub: it enters and answers no more fights.
    void AttackHub() { _canAttack = false; }

    void StartState() override;
    void StopState() override;

    bool Active() const { return _active; }
    bool WaiteAttack() const { return _waiteAttack; }
    bool CanAttack() const { return _canAttack; }
    const platform::Ref<platform::SceneObject>& Target() const { return _target; }
    const std::shared_ptr<Combat::IsTarget>& CurrentTarget() const { return _currentTarget; }

    void OnCreate() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;

private:
    // Needs both _currentTarget and _target empty, so a fight that ended with _target still set
    // would block the next one.
    bool IsFree() const;
    bool Leaving() const;
    void OnFideTarget(platform::SceneObject* target);
    void OnTargeted(platform::SceneObject* target);
    void OnAttacked();
    bool TryChangeStateToBattle(platform::SceneObject* target);
    // Looks for the enemy's BattleState through its root first, then on the object itself. The
    // claim is borrowed last, so a false result leaves nothing changed.
    bool TargetAchieved(platform::SceneObject* target);
    void SetTarget(platform::SceneObject* target);
    void CheckEnemiesAround();
    void StartWaiteAttack();
    void OnEndAttack();
    platform::Routine WaiteAttackRoutine();
    void UpdateIdle();
    void DropAnswerSubscription();

    platform::Ref<MoveToTargetState> _moveToTargetState;
    platform::Ref<Combat::CombatLogicCharacter> _combatLogic;
    platform::Ref<CharacterFolder::Character> _character;
    platform::Ref<ApproachingTarget> _approachingTarget;
    platform::Ref<FinderFolder::IFinder> _finder;
    // The enemy being struck; the enemy check may replace it, while the approach keeps following
    // the one claimed at the start.
    platform::Ref<platform::SceneObject> _target;
    std::shared_ptr<Combat::IsTarget> _currentTarget;
    bool _active = false;
    bool _waiteAttack = false;
    bool _canAttack = true;
    // Valid while a wait is running, which keeps a second one from starting.
    platform::RoutineHandle _waitRoutine;
    std::shared_ptr<Combat::IsTarget> _isTarget;
    // The event provider an answering swing's OnAttacked is subscribed to.
    platform::Ref<Logic::AnimationFolder::AnimatorEventProvider> _answerProvider;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder
