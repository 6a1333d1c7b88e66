/*
 * Joins the engine's component lifecycle to the state contract, keeping both calls pure so that
 * each concrete state must define its own entry and exit.
 */
#pragma once

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/StateFolder/ICharacterState.h"
#include "platform/core/Behaviour.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

// Base of the character's behaviour states.
class CharacterState : public platform::Behaviour, public ICharacterState {
public:
    void StartState() override = 0;
    void StopState() override = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder
