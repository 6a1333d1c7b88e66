/*
 * Fixes the generic finder's sought type to Player and overrides its check of the colliders
 * around.
 */
#pragma once

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Finder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

// On enemy characters: finds the player's characters.
class EnemyFinder : public Finder<Player> {
public:
    // This class adds no fields of its own, so the base's registration is all it needs.
    static void Describe(platform::TypeBuilder<EnemyFinder>& t) { DescribeFinder(t); }

protected:
    bool OnCheckEnemiesAround(platform::SceneObject*& target,
                              std::span<const platform::Ref<platform::Collider>> hits) override;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder
