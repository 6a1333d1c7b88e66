#pragma once
// The characters a hub has released, for the whole level. Entries of
// destroyed characters stay and read as missing.

#include <vector>

#include "platform/core/Ref.h"

namespace Codebase::CharacterFolder {
class Character;
}

namespace Codebase::CharacterHubFolder::CharacterPoolFolder {

class CharacterPool {
public:
    void Add(platform::Ref<CharacterFolder::Character> character) { _characters.push_back(std::move(character)); }
    const std::vector<platform::Ref<CharacterFolder::Character>>& Characters() const { return _characters; }
    void Clear() { _characters.clear(); }

private:
    std::vector<platform::Ref<CharacterFolder::Character>> _characters;
};

}  // namespace Codebase::CharacterHubFolder::CharacterPoolFolder
