/*
 * Keeps a collider's shape data and its membership in the physics world in step. Enabling adds it
 * to the world and disabling removes it; node moves only mark it, and the world reads the new pose
 * at its next sync. Setters that change the shape or the trigger flag go through Rebuild, which
 * leaves and re-enters the world. Pose getters give the world's cached values while the collider
 * is in it and compute from the node otherwise.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

Collider::Collider() = default;

// Remove may park a static collider's Bullet object, so the parked check has to follow it. Forget
// then clears this collider from events still waiting, which would otherwise keep a dangling
// pointer.
Collider::~Collider() {
    if (world_) world_->Remove(*this);
    if (parkedIn_) parkedIn_->DropParked(*this);
    if (pendingEvents_ > 0 && eventWorld_) eventWorld_->Forget(*this);
}

void Collider::OnNodeChanged() {
    if (world_) world_->MarkMoved(*this);
}

void Collider::SetCenter(const glm::vec3& c) {
    center_ = c;
    // The node's matrix has not changed, so the world's comparison with lastMatrix_ would skip
    // this collider if the stored one were kept.
    lastMatrix_ = glm::mat4(0.0f);  // the next sync moves the shape
    if (world_) world_->MarkMoved(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    Rebuild();
}

RigidBody* Collider::AttachedBody() const {
    if (!HasOwner()) return nullptr;
    // Walked in place: this is asked each time a collider enters the world.
    for (const SceneNode* n = &Owner().Node(); n; n = n->Parent()) {
        for (const auto& c : n->Owner().Components()) {
            if (!c->IsAlive()) continue;
            // A disabled body is passed over and the walk goes on to the parents, so a collider
            // can attach to a body further up.
            if (auto* b = ComponentCast<RigidBody>(c.get()); b && b->IsActiveAndEnabled()) return b;
        }
    }
    return nullptr;
}

glm::vec3 Collider::WorldCenter() const {
    if (world_) return worldCenter_;
    return Owner().Node().PointToWorld(center_);
}

glm::quat Collider::WorldRotation() const { return world_ ? worldRotation_ : Owner().Node().Rotation(); }

ColliderGeometry Collider::WorldGeometry() const {
    return world_ ? geometry_ : Geometry(Owner().Node().WorldScale());
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& p) const {
    const ColliderGeometry g = WorldGeometry();
    const glm::vec3 c = WorldCenter();
    const glm::quat r = WorldRotation();
    switch (g.shape) {
        case ColliderShape::Box: {
            // Into the box's own axes, where the nearest point is a clamp for each axis; the
            // result is turned back afterwards.
            const glm::vec3 local = glm::inverse(r) * (p - c);
            return c + r * glm::clamp(local, -g.halfExtents, g.halfExtents);
        }
        case ColliderShape::Sphere: {
            const glm::vec3 d = p - c;
            const float len = glm::length(d);
            // A point at the centre has len 0 and returns here, before the division.
            return len <= g.radius ? p : c + d * (g.radius / len);
        }
        case ColliderShape::Capsule: {
            glm::vec3 axis(0.0f);
            axis[g.axis] = 1.0f;
            axis = r * axis;
            // The nearest point on the capsule's straight part; from there on it is the sphere
            // case around q.
            const float t = glm::clamp(glm::dot(p - c, axis), -g.halfHeight, g.halfHeight);
            const glm::vec3 q = c + axis * t;
            const glm::vec3 d = p - q;
            const float len = glm::length(d);
            return len <= g.radius ? p : q + d * (g.radius / len);
        }
    }
    return c;
}

void Collider::OnEnable() { GetRuntime().GetSubsystem<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::Rebuild() {
    if (!world_) return;
    // Remove clears world_, so the pointer is kept. It also runs callbacks that may disable this
    // collider, hence the second check before Add.
    PhysicsWorld* w = world_;
    w->Remove(*this);
    if (IsActiveAndEnabled()) w->Add(*this);
}

// ---- shapes -------------------------------------------------------------

ColliderGeometry BoxCollider::Geometry(const glm::vec3& s) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Box;
    // Absolute values accept mirrored scales: size 2 at scale -3 gives a half extent of 3. The
    // lower bound keeps a flat box from having no thickness.
    g.halfExtents = glm::max(glm::abs(size_ * s) * 0.5f, glm::vec3(1e-4f));
    return g;
}

void BoxCollider::SetSize(const glm::vec3& size) {
    size_ = size;
    Rebuild();
}

ColliderGeometry SphereCollider::Geometry(const glm::vec3& s) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Sphere;
    const glm::vec3 a = glm::abs(s);
    // The largest axis decides, as the shape must stay round: radius 0.5 at scale (1, 2, 3)
    // becomes 1.5.
    g.radius = std::max(1e-4f, std::abs(radius_) * std::max({a.x, a.y, a.z}));
    return g;
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}

ColliderGeometry CapsuleCollider::Geometry(const glm::vec3& s) const {
    ColliderGeometry g;
    g.shape = ColliderShape::Capsule;
    // SetAxis rejects other values, but the described field can be filled without it, and the axis
    // indexes a vector below.
    g.axis = std::clamp(axis_, 0, 2);
    const glm::vec3 a = glm::abs(s);
    const float side = std::max(a[(g.axis + 1) % 3], a[(g.axis + 2) % 3]);
    g.radius = std::max(1e-4f, std::abs(radius_) * side);
    // Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5; height 0.8 would give -0.1 and
    // becomes 0, a sphere.
    g.halfHeight = std::max(0.0f, std::abs(height_) * a[g.axis] * 0.5f - g.radius);
    return g;
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Rebuild();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Rebuild();
}
void CapsuleCollider::SetAxis(int axis) {
    if (axis < 0 || axis > 2) throw ArgumentOutOfRangeException("Capsule axis must be 0, 1 or 2.");
    axis_ = axis;
    Rebuild();
}

// ---- contacts -----------------------------------------------------------

SceneObject& Contact::Other() const { return collider->Owner(); }
Ref<Collider> Contact::OtherRef() const { return Ref<Collider>(collider); }

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::Collider, "Platform.Collider")
PLATFORM_REGISTER_COMPONENT(platform::BoxCollider, "Platform.BoxCollider")
PLATFORM_REGISTER_COMPONENT(platform::SphereCollider, "Platform.SphereCollider")
PLATFORM_REGISTER_COMPONENT(platform::CapsuleCollider, "Platform.CapsuleCollider")
PLATFORM_REGISTER_COMPONENT(platform::CharacterCapsule, "Platform.CharacterCapsule")
