#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/MoveToTargetState.h"

#include "Codebase/CharacterFolder/CharacterAnimator.h"
#include "Codebase/CharacterFolder/CharacterMover/CharacterNavMeshMover.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "platform/core/FrameMoments.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

void MoveToTargetState::Describe(platform::TypeBuilder<MoveToTargetState>& t) {
    t.Field("_characterRoot", &MoveToTargetState::_characterRoot);
}

MoveToTargetState::MoveToTargetState() { UpdateIdle(); }

void MoveToTargetState::OnCreate() {
    CharacterAnimator* animator = _characterRoot ? _characterRoot->Animator().Get() : nullptr;
    if (!animator) return;
    _watched = platform::Ref<CharacterAnimator>(animator);
    animator->StateEntered().Subscribe(this, &MoveToTargetState::OnAnimatorState);
    _running = animator->State() == Logic::AnimationFolder::AnimatorState::Run;
    UpdateIdle();
}

// The state the animator is in when the call comes, not the one the call
// names: a listener called before this one may have moved it on already.
void MoveToTargetState::OnAnimatorState(Logic::AnimationFolder::AnimatorState) {
    const CharacterAnimator* animator = _watched.Get();
    _running = animator && animator->State() == Logic::AnimationFolder::AnimatorState::Run;
    UpdateIdle();
}

bool MoveToTargetState::RunStarted() const {
    if (_watched) return _running;
    return _characterRoot->Animator()->State() == Logic::AnimationFolder::AnimatorState::Run;
}

// The physics step has work only while the state is active and the run
// has not started.
void MoveToTargetState::UpdateIdle() {
    SetMomentIdle(platform::FrameMoment::PhysicsStep, !_isActive || (_watched && _running));
}

void MoveToTargetState::StartState() {
    _isActive = true;
    UpdateIdle();
    _characterRoot->Mover()->MoveToTarget();
}

void MoveToTargetState::StopState() {
    _isActive = false;
    UpdateIdle();
    _characterRoot->Mover()->Stop();
}

void MoveToTargetState::OnPhysicsStep() {
    if (!_isActive) return;
    // Until the run has actually started, keep asking for it.
    if (!RunStarted()) _characterRoot->Mover()->MoveToTarget();
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder::MoveToTargetState,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.StateFolder.MoveToTargetState")
