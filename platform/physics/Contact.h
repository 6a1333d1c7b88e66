#pragma once
// What a contact callback receives. The pointers are valid for the duration
// of the callback only; keep a Ref<Collider> (OtherRef()) to hold on to one.

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace platform {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, on the other collider's surface
    glm::vec3 normal{0.0f};  // unit, from the other collider toward this one
    float separation = 0.0f; // world units; negative while penetrating
};

struct Contact {
    // The collider of the object receiving the callback.
    Collider* thisCollider = nullptr;
    // The collider touched (never null inside a callback).
    Collider* collider = nullptr;
    // The rigid body the touched collider moves with, or null for a static one.
    RigidBody* body = nullptr;
    // Velocity of the other body relative to this one (world units per second).
    glm::vec3 relativeVelocity{0.0f};
    // Manifold points at the moment the contact began; none for an end.
    std::array<ContactPoint, 4> points{};
    int pointCount = 0;

    SceneObject& Other() const;
    Ref<Collider> OtherRef() const;
};

}  // namespace platform
