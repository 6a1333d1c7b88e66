/*
 * Settles the sphere query by asking whether the nearest collider's node carries an Enemy. On
 * false the target stays null, because CheckEnemiesAround cleared it beforehand; an enemy behind a
 * nearer non-enemy is therefore not found.
 */
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/PlayerFinder.h"

#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder {

bool PlayerFinder::OnCheckEnemiesAround(platform::SceneObject*& target,
                                        std::span<const platform::Ref<platform::Collider>> hits) {
    return NearestCarries<Enemy>(target, hits);
}

}  // namespace Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::PlayerFinder,
                            "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.PlayerFinder")
