#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/BattleState.h"

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/Combat/CombatLogicCharacter.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/IFinder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/ApproachingTarget.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/MoveToTargetState.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

void BattleState::Describe(platform::TypeBuilder<BattleState>& t) {
    t.Field("_moveToTargetState", &BattleState::_moveToTargetState)
            .Field("_combatLogic", &BattleState::_combatLogic)
            .Field("_character", &BattleState::_character)
            .Field("_approachingTarget", &BattleState::_approachingTarget);
}

BattleState::BattleState() : _isTarget(std::make_shared<Combat::IsTarget>()) { UpdateIdle(); }

// The physics step has work while fighting or answering a swing.
void BattleState::UpdateIdle() { SetMomentIdle(platform::FrameMoment::PhysicsStep, !_active && !_answerProvider); }

void BattleState::OnCreate() {
    FinderFolder::IFinder* finder = Owner().FindComponentInAncestors<FinderFolder::IFinder>();
    _finder = platform::Ref<FinderFolder::IFinder>::FromObject(dynamic_cast<platform::Object*>(finder));
    if (_finder) _finder->Finde().Subscribe(this, &BattleState::OnFideTarget);
    _isTarget->Targeted().Subscribe(this, &BattleState::OnTargeted);
}

void BattleState::OnDestroy() {
    if (_finder) _finder->Finde().Unsubscribe(this, &BattleState::OnFideTarget);
    _isTarget->Targeted().Unsubscribe(this, &BattleState::OnTargeted);
    if (_combatLogic) _combatLogic->EndAttack().Unsubscribe(this, &BattleState::OnEndAttack);
    DropAnswerSubscription();
}

// A character whose destruction is under way takes up no new fight.
bool BattleState::Leaving() const { return !_character || _character->Owner().IsDestroyRequested(); }

bool BattleState::IsFree() const { return _canAttack && !_active && !_currentTarget && !_target && !Leaving(); }

void BattleState::OnFideTarget(platform::SceneObject* target) {
    if (!IsFree()) return;
    if (!TryChangeStateToBattle(target)) return;
    SetTarget(target);
    StartState();
}

bool BattleState::TryChangeStateToBattle(platform::SceneObject* target) {
    if (!_character->ReadyForBattle()) return false;
    return TargetAchieved(target);
}

bool BattleState::TargetAchieved(platform::SceneObject* target) {
    if (!target) return false;
    BattleState* enemy = nullptr;
    if (auto* root = target->FindComponentInAncestors<CharacterRoot>())
        enemy = root->Owner().FindComponentInSubtree<BattleState>();
    if (!enemy) enemy = target->FindComponent<BattleState>();
    if (!enemy || !enemy->IsAlive()) return false;
    if (!enemy->IsTarget().CheckTryBorrow(&Owner())) return false;
    _currentTarget = enemy->_isTarget;
    _currentTarget->Borrow(&Owner());
    return true;
}

void BattleState::SetTarget(platform::SceneObject* target) {
    _target = platform::Ref<platform::SceneObject>(target);
    _approachingTarget->SetTarget(_target);
}

void BattleState::StartState() {
    _finder->StopCheck();
    _moveToTargetState->StopState();
    _active = true;
    UpdateIdle();
}

void BattleState::StopState() {
    _active = false;
    UpdateIdle();
    if (_currentTarget) _currentTarget->Release();
    _currentTarget.reset();
    _finder->StartCheck();
    _approachingTarget->Stop();
    _moveToTargetState->StartState();
}

void BattleState::OnTargeted(platform::SceneObject* /*target*/) {
    if (!IsFree()) return;
    // One answering swing at a time: a second claim before the first swing's
    // event does not add a second subscription.
    DropAnswerSubscription();
    CharacterAnimator& animator = *_character->Root()->Animator();
    _answerProvider = animator.EventProvider();
    UpdateIdle();
    if (_answerProvider) _answerProvider->Attacked().Subscribe(this, &BattleState::OnAttacked);
    _moveToTargetState->StopState();
    animator.PlayAttack();
}

void BattleState::OnAttacked() {
    DropAnswerSubscription();
    _moveToTargetState->StartState();
}

void BattleState::DropAnswerSubscription() {
    if (_answerProvider) _answerProvider->Attacked().Unsubscribe(this, &BattleState::OnAttacked);
    _answerProvider = nullptr;
    UpdateIdle();
}

void BattleState::OnPhysicsStep() {
    // Neither fighting nor answering a swing: nothing to look at (and no
    // need to reach the character to ask whether it is leaving).
    if (!_active && !_answerProvider) return;
    if (Leaving()) return;
    // An answering swing whose model was swapped (a power step) can never
    // land: it ends now instead of leaving the character standing for good.
    if (_answerProvider && !(_answerProvider == _character->Root()->Animator()->EventProvider())) OnAttacked();
    if (!_active) return;
    if (_moveToTargetState->IsActive()) {
        // An answered swing ended during the battle.
        _moveToTargetState->StopState();
        CheckEnemiesAround();
        return;
    }
    // The fight ends with the enemy being fought, and also with the claimed
    // one (the approach target): once it is gone the character would
    // otherwise stand out of range of nobody for as long as another enemy
    // the enemy check picked up lives.
    if (!_target) StopState();
    if (_active && !_approachingTarget->Target()) {
        _target = nullptr;  // free for the next fight
        StopState();
    }
    if (!_active || _waiteAttack) return;
    if (_approachingTarget->OutOfRange()) return;
    if (_combatLogic->TryAttack(_target.Get())) {
        StartWaiteAttack();
        return;
    }
    CheckEnemiesAround();
}

void BattleState::CheckEnemiesAround() {
    platform::SceneObject* found = nullptr;
    _finder->CheckEnemiesAround(found);
    _target = platform::Ref<platform::SceneObject>(found);
    if (!found) StopState();
}

void BattleState::StartWaiteAttack() {
    if (_waitRoutine.IsValid()) return;
    _waiteAttack = true;
    _combatLogic->EndAttack().Subscribe(this, &BattleState::OnEndAttack);
    _waitRoutine = StartRoutine(WaiteAttackRoutine());
}

platform::Routine BattleState::WaiteAttackRoutine() {
    co_await platform::Wait(kAttackWait);
    // The wait is over: drop the handle first, so OnEndAttack does not stop
    // this very routine and the next attack arms a new wait.
    _waitRoutine = {};
    OnEndAttack();
}

void BattleState::OnEndAttack() {
    if (_waitRoutine.IsValid()) StopRoutine(_waitRoutine);
    _waitRoutine = {};
    if (_combatLogic) _combatLogic->EndAttack().Unsubscribe(this, &BattleState::OnEndAttack);
    _waiteAttack = false;
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder::BattleState,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.StateFolder.BattleState")
