/*
 * Declares a state's entry and exit calls, with a virtual destructor for deletion through the
 * interface.
 */
#pragma once

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder {

class ICharacterState {
public:
    virtual ~ICharacterState() = default;
    virtual void StartState() = 0;
    virtual void StopState() = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::StateFolder
