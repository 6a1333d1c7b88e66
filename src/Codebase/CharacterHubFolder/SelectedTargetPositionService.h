#pragma once
// Where one side's characters appear and where they walk to.

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::CharacterHubFolder {

class SelectedTargetPositionService : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SelectedTargetPositionService>& t) {
        t.Field("_spawnHub", &SelectedTargetPositionService::_spawnHub)
            .Field("_targetHubs", &SelectedTargetPositionService::_targetHubs);
    }

    // World positions; the zero vector when the node is missing.
    glm::vec3 GetSpawnPosition() const;
    glm::vec3 GetTargetPosition() const;
    glm::vec3 GetRandomTarget() const { return GetTargetPosition(); }

    void SetNodes(platform::Ref<platform::SceneObject> spawnHub, platform::Ref<platform::SceneObject> targetHubs) {
        _spawnHub = std::move(spawnHub);
        _targetHubs = std::move(targetHubs);
    }

private:
    platform::Ref<platform::SceneObject> _spawnHub;
    platform::Ref<platform::SceneObject> _targetHubs;
};

}  // namespace Codebase::CharacterHubFolder
