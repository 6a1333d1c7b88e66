#pragma once

#include "Codebase/CharacterFolder/Character.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

// The character kind of the enemy hubs.
class Enemy : public CharacterFolder::Character {};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder
