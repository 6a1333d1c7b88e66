/*
 * Lets a caller have a character destroyed without knowing the implementer.
 */
#pragma once

namespace Codebase::CharacterFolder {

class ICharacterDestroyer {
public:
    virtual ~ICharacterDestroyer() = default;
    virtual void DestroyCharacter() = 0;
};

}  // namespace Codebase::CharacterFolder
