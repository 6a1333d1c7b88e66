#pragma once

#include "Codebase/CharacterFolder/Character.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

// The character kind of the player's side.
class Player : public CharacterFolder::Character {};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder
