/*
 * Sends the character walking on StartState and halts it on StopState, both through the root's
 * mover. Between the two, the physics step repeats the request until the animator is in Run, and
 * animator state changes switch that step on and off.
 */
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
    _animator.Watch(_characterRoot ? _characterRoot->Animator().Get() : nullptr, this,
                    &MoveToTargetState::OnAnimatorState);
    UpdateIdle();
}

void MoveToTargetState::OnAnimatorState(Logic::AnimationFolder::AnimatorState) {
    // The watch is told first, since UpdateIdle reads its state.
    _animator.Heard();
    UpdateIdle();
}

bool MoveToTargetState::RunStarted() const {
    constexpr auto kRun = Logic::AnimationFolder::AnimatorState::Run;
    return _animator.Watching() ? _animator.Is(kRun) : _characterRoot->Animator()->State() == kRun;
}

// The physics step has work only while the state is active and the run
// has not started.
void MoveToTargetState::UpdateIdle() {
    // An active state during Attack gives false || false, so the step runs; once Run is heard it
    // gives false || true and the step rests. Leaving Run while still active wakes it again.
    SetMomentIdle(platform::FrameMoment::PhysicsStep,
                  !_isActive || _animator.Is(Logic::AnimationFolder::AnimatorState::Run));
}

void MoveToTargetState::StartState() {
    _isActive = true;
    UpdateIdle();
    // Asks at once instead of waiting for the next physics step, which only repeats the request.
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
