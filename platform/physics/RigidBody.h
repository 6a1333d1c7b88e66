#pragma once
// Makes the colliders of its object and children move as one body.
// Kinematic: the body follows its node (scripts move the node), pushes
// dynamic bodies and reports contacts. Dynamic: the simulation moves the
// node; the first collider on the body's own object is its shape (others
// follow the node). Moving the node of a dynamic body teleports it.

#include <array>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"

class btRigidBody;

namespace platform {

class Collider;

class RigidBody : public Component {
public:
    static void Describe(TypeBuilder<RigidBody>& t) {
        t.Field("mass", &RigidBody::mass_)
            .Field("isKinematic", &RigidBody::isKinematic_)
            .Field("useGravity", &RigidBody::useGravity_)
            .Field("freezePosition", &RigidBody::freezePosition_)
            .Field("freezeRotation", &RigidBody::freezeRotation_);
    }

    float Mass() const { return mass_; }  // kilograms, > 0
    void SetMass(float mass);
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // World units per second. A kinematic body reports the speed its node
    // moved at over the last physics step.
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second, world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    // Impulse in kilogram-units per second (dynamic bodies).
    void AddImpulse(const glm::vec3& impulse);
    void AddForce(const glm::vec3& force);

    // Per world axis (x, y, z).
    const std::array<bool, 3>& FrozenRotation() const { return freezeRotation_; }
    bool IsRotationFrozen() const { return freezeRotation_[0] && freezeRotation_[1] && freezeRotation_[2]; }
    void SetFrozenRotation(bool x, bool y, bool z);
    const std::array<bool, 3>& FrozenPosition() const { return freezePosition_; }
    void SetFrozenPosition(bool x, bool y, bool z);

    // Moves a kinematic body's node (world units); dynamic bodies teleport.
    void MovePosition(const glm::vec3& position);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Reattach();
    void ApplySettings();

    float mass_ = 1.0f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    std::array<bool, 3> freezePosition_{false, false, false};
    std::array<bool, 3> freezeRotation_{false, false, false};
    // Set by the world while a dynamic collider carries this body.
    btRigidBody* bullet_ = nullptr;
    glm::vec3 pendingVelocity_{0.0f};
    glm::vec3 pendingAngular_{0.0f};
};

}  // namespace platform
