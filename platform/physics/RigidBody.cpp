/*
 * Stores a body's settings and pushes them into its Bullet object while one is attached; without
 * one, setters just remember the value, and forces and impulses are dropped. Changes Bullet can
 * take in place go through ApplySettings. Switching between kinematic and dynamic, enabling and
 * disabling go through Reattach, which rebuilds the colliders in the world. Calls that change
 * motion also wake the body, since Bullet does not simulate a sleeping one.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/KeptAllocator.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

void RigidBody::SetMass(float mass) {
    // Negated so that NaN, which fails every comparison, is refused too; the old mass stays on a
    // throw.
    if (!(mass > 0.0f)) throw ArgumentOutOfRangeException("Mass must be greater than 0.");
    mass_ = mass;
    ApplySettings();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    Reattach();
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplySettings();
}

glm::vec3 RigidBody::Velocity() const {
    if (bullet_) return ToGlm(bullet_->getLinearVelocity());
    // Kinematic: the first collider of the body reports its node's motion.
    if (HasOwner())
        for (Collider* c : Owner().FindComponentsInSubtree<Collider>())
            if (c->IsInWorld() && c->object_ && c->AttachedBody() == this)
                if (auto* rb = btRigidBody::upcast(c->object_.get())) return ToGlm(rb->getLinearVelocity());
    return pendingVelocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    // Kept even with a live body, as the getter falls back to it. The simulation's own changes are
    // not copied here.
    pendingVelocity_ = v;
    if (bullet_) {
        bullet_->setLinearVelocity(ToBullet(v));
        bullet_->activate(true);
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    return bullet_ ? ToGlm(bullet_->getAngularVelocity()) : pendingAngular_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    pendingAngular_ = w;
    if (bullet_) {
        bullet_->setAngularVelocity(ToBullet(w));
        bullet_->activate(true);
    }
}

void RigidBody::AddImpulse(const glm::vec3& impulse) {
    if (!bullet_) return;
    // Takes effect on the velocity at once: an impulse of 10 on a mass of 2 adds 5, and nothing
    // along a frozen axis.
    bullet_->applyCentralImpulse(ToBullet(impulse));
    bullet_->activate(true);
}

void RigidBody::AddForce(const glm::vec3& force) {
    if (!bullet_) return;
    bullet_->applyCentralForce(ToBullet(force));
    bullet_->activate(true);
}

void RigidBody::SetFrozenRotation(bool x, bool y, bool z) {
    freezeRotation_ = {x, y, z};
    ApplySettings();
}

void RigidBody::SetFrozenPosition(bool x, bool y, bool z) {
    freezePosition_ = {x, y, z};
    ApplySettings();
}

void RigidBody::MovePosition(const glm::vec3& position) { Node().SetPosition(position); }

void RigidBody::OnEnable() { Reattach(); }
void RigidBody::OnDisable() { Reattach(); }

// Colliders that move with this body re-enter the world as its parts.
void RigidBody::Reattach() {
    if (!HasOwner() || Owner().IsDestroyRequested()) return;
    // A list of its own (a rebuild may change the tree), in kept blocks:
    // this runs whenever a body is enabled, as with every character made.
    KeptVector<Collider*> colliders;
    Owner().FindComponentsInSubtree(colliders);
    for (Collider* c : colliders) {
        if (c->IsInWorld()) c->Rebuild();
    }
}

void RigidBody::ApplySettings() {
    if (!bullet_) return;
    auto f = [](bool frozen) { return frozen ? 0.0f : 1.0f; };
    bullet_->setAngularFactor(btVector3(f(freezeRotation_[0]), f(freezeRotation_[1]), f(freezeRotation_[2])));
    bullet_->setLinearFactor(btVector3(f(freezePosition_[0]), f(freezePosition_[1]), f(freezePosition_[2])));
    btVector3 inertia(0, 0, 0);
    // Inertia depends on both mass and shape, so a new mass needs it recomputed: a sphere of mass
    // 2 and radius 0.5 gets 0.4 * 2 * 0.25 = 0.2 per axis.
    bullet_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    bullet_->setMassProps(mass_, inertia);
    bullet_->updateInertiaTensor();
    if (useGravity_) {
        bullet_->setFlags(bullet_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        if (auto* w = GetRuntime().FindSubsystem<PhysicsWorld>()) bullet_->setGravity(ToBullet(w->Settings().Gravity()));
    } else {
        // The flag keeps the world's gravity from being applied to this body; the zero clears what
        // it already had.
        bullet_->setFlags(bullet_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        bullet_->setGravity(btVector3(0, 0, 0));
    }
    bullet_->activate(true);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::RigidBody, "Platform.RigidBody")
