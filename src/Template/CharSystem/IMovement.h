/*
 * Contract between a mover and the physics step that drives it. Reset binds the node and sets both
 * switches, SetDirection gives the heading, and Move and Look then advance by the step time.
 * Inherit it virtually, as IDestinator and Movement do, so that a class combining them has one
 * shared base.
 */
#pragma once

#include <glm/glm.hpp>

#include "platform/core/SceneNode.h"

namespace Template::CharSystem {

// A movement controller driven from a physics step with the step time.
class IMovement {
public:
    virtual ~IMovement() = default;
    virtual bool enableMove() const = 0;
    virtual void SetEnableMove(bool enable) = 0;
    virtual bool enableLook() const = 0;
    virtual void SetEnableLook(bool enable) = 0;
    virtual bool isMoving() const = 0;
    virtual bool isLooking() const = 0;
    virtual platform::SceneNode& transform() const = 0;
    virtual void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) = 0;
    virtual void Move(float deltaTime) = 0;
    virtual bool AllowMove() const = 0;
    virtual void SetDirection(const glm::vec3& direction) = 0;
    virtual bool AllowLook() const = 0;
    virtual void Look(float deltaTime) = 0;
};

}  // namespace Template::CharSystem
