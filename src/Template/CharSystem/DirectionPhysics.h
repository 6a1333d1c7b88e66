#pragma once
// Steers a rigid body along the direction by its horizontal velocity; with
// moving off it brakes at movingSpeed per second. The body's rotation
// should be frozen (the mover turns the node itself).

#include "Template/CharSystem/Movement.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/RigidBody.h"

namespace Template::CharSystem {

class DirectionPhysics : public Movement {
public:
    static void Describe(platform::TypeBuilder<DirectionPhysics>& t) {
        t.Field("m_MovingSpeed", static_cast<float DirectionPhysics::*>(&DirectionPhysics::m_MovingSpeed))
            .Field("m_LookingSpeed", static_cast<float DirectionPhysics::*>(&DirectionPhysics::m_LookingSpeed))
            .Field("m_Rigidbody", &DirectionPhysics::m_Rigidbody);
    }

    DirectionPhysics() = default;
    // Logs an error when the body may rotate.
    DirectionPhysics(platform::Ref<platform::RigidBody> rigidbody, float movingSpeed, float lookingSpeed);

    bool isMoving() const override;
    void Move(float deltaTime) override;

private:
    platform::Ref<platform::RigidBody> m_Rigidbody;
};

}  // namespace Template::CharSystem
