/*
 * Reads one side's spawn and target points from two scene nodes on each call and caches nothing,
 * so a node swapped through SetNodes shows in the next answer.
 */
#include "Codebase/CharacterHubFolder/SelectedTargetPositionService.h"

namespace Codebase::CharacterHubFolder {

namespace {
glm::vec3 WorldPositionOf(const platform::Ref<platform::SceneObject>& node) {
    // An unset node gives the world origin, which callers cannot tell from a node standing there.
    return node ? node->Node().Position() : glm::vec3(0.0f);
}
}  // namespace

glm::vec3 SelectedTargetPositionService::GetSpawnPosition() const { return WorldPositionOf(_spawnHub); }
glm::vec3 SelectedTargetPositionService::GetTargetPosition() const { return WorldPositionOf(_targetHubs); }

}  // namespace Codebase::CharacterHubFolder

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterHubFolder::SelectedTargetPositionService,
                            "Codebase.CharacterHubFolder.SelectedTargetPositionService")
