#pragma once
// Walking to the hub target after a battle or an answered attack: re-sends
// the destination and the run request each physics step until the run
// animation has actually started.

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/CharacterState.h"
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

    void OnPhysicsStep() override;

private:
    platform::Ref<CharacterRoot> _characterRoot;
    bool _isActive = false;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder
