/*
 * Supplies the enemy side's target check by handing the hits to the NearestCarries search with
 * Player as the type to look for.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/EnemyFinder.h"

#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

// The target is passed on by reference, so the search writes directly to the caller's pointer.
bool EnemyFinder::OnCheckEnemiesAround(platform::SceneObject*& target,
                                       std::span<const platform::Ref<platform::Collider>> hits) {
    return NearestCarries<Player>(target, hits);
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::EnemyFinder,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.EnemyFinder")
