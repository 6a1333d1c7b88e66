#pragma once
// Walking to the hub target after a battle or an answered attack: re-sends
// the destination and the run request each physics step until the run
// animation has actually started. The character animator tells it when
// its state changes, so the step reads nothing while the run goes on.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/CharacterState.h"
#include "Codebase/CharacterFolder/CharacterAnimatorWatch.h"
#include "Codebase/Logic/AnimationFolder/AnimatorState.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterFolder {
class CharacterRoot;
}

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

class MoveToTargetState : public CharacterState {
public:
    MoveToTargetState();
    static void Describe(platform::TypeBuilder<MoveToTargetState>& t);

    void StartState() override;
    void StopState() override;
    bool IsActive() const { return _isActive; }

    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void OnAnimatorState(Logic::AnimationFolder::AnimatorState);
    bool RunStarted() const;
    void UpdateIdle();

    platform::Ref<CharacterRoot> _characterRoot;
    // The root's animator's state; without one the step asks the root.
    CharacterAnimatorWatch _animator;
    bool _isActive = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder
