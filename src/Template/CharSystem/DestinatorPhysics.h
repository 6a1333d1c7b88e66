#pragma once
// Walks to its destination by setting a rigid body's horizontal velocity;
// the body keeps its own vertical velocity (gravity). It keeps pushing
// toward the point after arrival.

#include "Template/CharSystem/Destinator.h"
#include "platform/core/TypeBuilder.h"
#include "platform/physics/RigidBody.h"

namespace Template::CharSystem {

class DestinatorPhysics : public Destinator {
public:
    static void Describe(platform::TypeBuilder<DestinatorPhysics>& t) {
        t.Field("m_MovingSpeed", static_cast<float DestinatorPhysics::*>(&DestinatorPhysics::m_MovingSpeed))
            .Field("m_LookingSpeed", static_cast<float DestinatorPhysics::*>(&DestinatorPhysics::m_LookingSpeed))
            .Field("m_Rigidbody", &DestinatorPhysics::m_Rigidbody);
    }

    DestinatorPhysics() = default;
    DestinatorPhysics(platform::Ref<platform::RigidBody> rigidbody, float movingSpeed, float lookingSpeed)
        : Destinator(movingSpeed, lookingSpeed), m_Rigidbody(std::move(rigidbody)) {}

    // The last heading used (unit length, or zero on the spot).
    const glm::vec3& velocity() const { return m_Velocity; }
    void Reset(platform::SceneNode* transform, bool enableMove, bool enableLook) override;

protected:
    void MoveHandle(float deltaTime) override;

private:
    platform::Ref<platform::RigidBody> m_Rigidbody;
    glm::vec3 m_Velocity{0.0f};
};

}  // namespace Template::CharSystem
