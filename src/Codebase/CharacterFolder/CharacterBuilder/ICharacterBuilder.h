#pragma once

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class SceneObject;
}
namespace Codebase::CharacterFolder::Parameters {
class CharacterParameters;
}
namespace Codebase::CharacterHubFolder {
class SelectedTargetPositionService;
}
namespace Codebase::CharacterHubFolder::CharacterPoolFolder {
class CharacterPool;
}

namespace Codebase::CharacterFolder::CharacterBuilder {

// Builds one character at a time for one hub, from the first moment of a
// press to its release.
class ICharacterBuilder {
public:
    virtual ~ICharacterBuilder() = default;
    virtual void SetCharacterParameters(std::shared_ptr<Parameters::CharacterParameters> getNewCharacterParameters) = 0;
    // At the service's spawn position; false (and no change) while building.
    virtual bool TryCreateCharacterModel(CharacterHubFolder::SelectedTargetPositionService* selectedTargetPositionService,
                                         const glm::quat& identity, platform::SceneObject* parent) = 0;
    virtual void SetTarget(const glm::vec3& target) = 0;
    virtual void Release() = 0;
    // A character is under construction and still exists.
    virtual bool CharacterIsInstantiate() const = 0;
    virtual void SetPool(std::shared_ptr<CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool) = 0;
    virtual bool TryCreateCharacterModel(const glm::vec3& position, const glm::quat& rotation,
                                         platform::SceneObject* parent) = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterBuilder
