#pragma once
// Base of the kit's movers: the node moved, the two switches, the wanted
// heading and turning toward it. Speeds: world units per second (moving)
// and units of the forward vector per second (turning).

#include <glm/glm.hpp>

#include "Template/CharSystem/IMovement.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace Template::CharSystem {

class Movement : public virtual IMovement {
public:
    Movement(float movingSpeed, float mookingSpeed) : m_MovingSpeed(movingSpeed), m_LookingSpeed(mookingSpeed) {}

    float movingSpeed() const { return m_MovingSpeed; }
    float mookingSpeed() const { return m_LookingSpeed; }
    const glm::vec3& direction() const { return m_Direction; }

    bool enableMove() const override { return m_EnableMove; }
    void SetEnableMove(bool enable) override { m_EnableMove = enable; }
    bool enableLook() const override { return m_EnableLook; }
    void SetEnableLook(bool enable) override { m_EnableLook = enable; }

    // Not reset yet (or its object destroyed): NonIntializedException.
    platform::SceneNode& transform() const override;

    bool isLooking() const override;
    bool isMoving() const override { return AllowMove(); }
    // A missing node: argument-null error.
    void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) override;
    void Move(float deltaTime) override = 0;
    bool AllowMove() const override { return m_EnableMove; }
    virtual void SetMovingSpeed(float newSpeed) { m_MovingSpeed = newSpeed; }
    // Horizontal and unit length; a vertical or zero vector gives zero.
    void SetDirection(const glm::vec3& direction) override;
    virtual void SetLookingSpeed(float newSpeed) { m_LookingSpeed = newSpeed; }
    bool AllowLook() const override { return m_EnableLook; }
    void Look(float deltaTime) override;

protected:
    Movement() = default;  // for files

    float m_MovingSpeed = 0.0f;
    float m_LookingSpeed = 0.0f;
    platform::Ref<platform::SceneObject> m_Transform;
    bool m_EnableMove = false;
    bool m_EnableLook = false;
    glm::vec3 m_Direction{0.0f};
};

}  // namespace Template::CharSystem
