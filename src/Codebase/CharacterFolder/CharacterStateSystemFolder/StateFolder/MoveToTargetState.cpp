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

// The physics step has work only while the state is active.
MoveToTargetState::MoveToTargetState() { SetMomentIdle(platform::FrameMoment::PhysicsStep, true); }

void MoveToTargetState::StartState() {
    _isActive = true;
    SetMomentIdle(platform::FrameMoment::PhysicsStep, false);
    _characterRoot->Mover()->MoveToTarget();
}

void MoveToTargetState::StopState() {
    _isActive = false;
    SetMomentIdle(platform::FrameMoment::PhysicsStep, true);
    _characterRoot->Mover()->Stop();
}

void MoveToTargetState::OnPhysicsStep() {
    if (!_isActive) return;
    // Until the run has actually started, keep asking for it.
    if (_characterRoot->Animator()->State() != Logic::AnimationFolder::AnimatorState::Run)
        _characterRoot->Mover()->MoveToTarget();
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder::MoveToTargetState,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.StateFolder.MoveToTargetState")
