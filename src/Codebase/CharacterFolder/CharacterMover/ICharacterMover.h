/*
 * Lets callers store a target and walk to it later, walk to a given point at once, or stop.
 */
#pragma once

#include <glm/glm.hpp>

namespace Codebase::CharacterFolder::CharacterMover {

class ICharacterMover {
public:
    virtual ~ICharacterMover() = default;
    virtual void SetTarget(const glm::vec3& target) = 0;
    virtual void MoveTo(const glm::vec3& target) = 0;
    virtual void MoveToTarget() = 0;
    virtual void Stop() = 0;
};

}  // namespace Codebase::CharacterFolder::CharacterMover
