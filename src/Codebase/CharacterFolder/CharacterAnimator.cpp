/*
 * Carries commands to the attached animator as parameter changes, and state reports back to
 * subscribers as enum values. The two directions meet only in the animator: PlayAttack does not
 * touch _state, which changes when EnteredState is called, so IsAttacking follows reports and not
 * requests.
 */
#include "Codebase/CharacterFolder/CharacterAnimator.h"

#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder {

// These name controller parameters, while the ids set in the constructor name states. "Run" serves
// as both, so renaming one in the controller means changing only the matching string here.
const int32_t CharacterAnimator::_scaleFactor = platform::AnimatorNameToId("ScaleFactor");
const int32_t CharacterAnimator::_isRun = platform::AnimatorNameToId("Run");
const int32_t CharacterAnimator::_victory = platform::AnimatorNameToId("Victory");
const int32_t CharacterAnimator::_attack = platform::AnimatorNameToId("Attack");

CharacterAnimator::CharacterAnimator()
    : _runStateHash(platform::AnimatorNameToId("Run")),
      _attackStateHash(platform::AnimatorNameToId("Attack")),
      _idlePunchStateHash(platform::AnimatorNameToId("Idle")),
      _victoryPunchStateHash(platform::AnimatorNameToId("Victory")),
      _idleStateFullHash(platform::AnimatorNameToId("Base Layer.Idle")) {}

void CharacterAnimator::SetAnimator(platform::Ref<platform::Animator> animator) { _animator = std::move(animator); }

void CharacterAnimator::SetEventProvider(platform::Ref<AnimatorEventProvider> eventProvider) {
    _eventProvider = std::move(eventProvider);
}

// Looked up on every command because the animator can be swapped with the model. Commands given
// while this is null are dropped, not queued for the next animator.
platform::Animator* CharacterAnimator::Controlled() const {
    platform::Animator* a = _animator.Get();
    return a && a->Controller() ? a : nullptr;
}

void CharacterAnimator::PlayRun() {
    if (platform::Animator* a = Controlled()) a->SetBool(_isRun, true);
}

void CharacterAnimator::StopRun() {
    if (platform::Animator* a = Controlled()) a->SetBool(_isRun, false);
}

void CharacterAnimator::PlayAttack() {
    // A trigger is a one-time request, unlike the Run flag, which holds until StopRun clears it.
    if (platform::Animator* a = Controlled()) a->SetTrigger(_attack);
}

void CharacterAnimator::PlayVictory() {
    if (platform::Animator* a = Controlled()) a->SetTrigger(_victory);
}

void CharacterAnimator::SetAnimationSped(float value) {
    if (platform::Animator* a = Controlled()) a->SetFloat(_scaleFactor, value);
}

CharacterAnimator::AnimatorState CharacterAnimator::MapState(int32_t stateHash) const {
    if (stateHash == _runStateHash) return AnimatorState::Run;
    if (stateHash == _attackStateHash) return AnimatorState::Attack;
    if (stateHash == _idlePunchStateHash) return AnimatorState::Idle;
    if (stateHash == _victoryPunchStateHash) return AnimatorState::Victory;
    return AnimatorState::Unknown;
}

void CharacterAnimator::EnteredState(int32_t stateHash) {
    // Stored before the callback so that subscribers reading State() or IsAttacking() see the new
    // state.
    _state = MapState(stateHash);
    _stateEntered.Invoke(_state);
}

// Leaves _state alone: if Attack is entered before Run reports its exit, the state remains Attack.
void CharacterAnimator::ExitedState(int32_t stateHash) { _stateExited.Invoke(MapState(stateHash)); }

}  // namespace Codebase::CharacterFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterAnimator, "Codebase.CharacterFolder.CharacterAnimator")
