#pragma once
// Steers a character capsule along the direction, sliding along what it
// meets, and lets it fall with the physics world's gravity.

#include "Template/CharSystem/Movement.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/CharacterCapsule.h"

namespace Template::CharSystem {

class DirectionController : public Movement {
public:
    static void Describe(platform::TypeBuilder<DirectionController>& t) {
        t.Field("m_MovingSpeed", static_cast<float DirectionController::*>(&DirectionController::m_MovingSpeed))
            .Field("m_LookingSpeed", static_cast<float DirectionController::*>(&DirectionController::m_LookingSpeed))
            .Field("m_Controller", &DirectionController::m_Controller);
    }

    DirectionController() = default;
    DirectionController(platform::Ref<platform::CharacterCapsule> controller, float movingSpeed, float lookingSpeed)
        : Movement(movingSpeed, lookingSpeed), m_Controller(std::move(controller)) {}

    bool groundedPlayer() const { return m_GroundedPlayer; }
    // World units per second; only the vertical part ever changes.
    const glm::vec3& playerVelocity() const { return m_PlayerVelocity; }

    bool isMoving() const override;
    void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) override;
    void Move(float deltaTime) override;

private:
    platform::Ref<platform::CharacterCapsule> m_Controller;
    glm::vec3 m_PlayerVelocity{0.0f};
    float m_GravityValue = 0.0f;
    bool m_GroundedPlayer = false;
};

}  // namespace Template::CharSystem
