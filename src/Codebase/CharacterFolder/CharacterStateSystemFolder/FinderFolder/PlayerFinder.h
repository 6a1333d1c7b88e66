/*
 * Fixes Enemy as the kind the inherited trigger reports and supplies the verdict for the inherited
 * sphere query, so both ways of noticing look for the same characters.
 */
#pragma once

#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Enemy.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Finder.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

// On the player's characters: finds enemy characters.
class PlayerFinder : public Finder<Enemy> {
public:
    // The radius, layer mask and gizmo flag live in the base template.
    static void Describe(platform::TypeBuilder<PlayerFinder>& t) { DescribeFinder(t); }

protected:
    bool OnCheckEnemiesAround(platform::SceneObject*& target,
                              std::span<const platform::Ref<platform::Collider>> hits) override;
};

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder
