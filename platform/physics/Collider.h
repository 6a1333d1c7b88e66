#pragma once
// Base of the box, sphere and capsule colliders. A collider follows its scene
// node's world pose and scale; it takes part in the physics world while it is
// enabled on an active object. It moves with the nearest RigidBody on its
// object or a parent (kinematic or dynamic); without one it is static.
//
// Contacts and triggers: each physics step compares the touching pairs (real
// manifold points) with the previous step's; new pairs begin, vanished pairs
// end. Events are delivered only when at least one side moves with a rigid
// body; a pair with a trigger on either side is a trigger pair.
// Disabling or destroying a collider ends its pairs at once: both sides whose
// objects are still active (and not being destroyed) get the exit/end call
// from inside the disable.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/SceneNode.h"
#include "platform/core/TypeBuilder.h"

class btCollisionObject;
class btCollisionShape;

namespace platform {

class PhysicsWorld;
class RigidBody;

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape in world units after its node's scale is applied.
struct ColliderGeometry {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfHeight = 0.0f;      // capsule: half the length of its straight part
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z (local)
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component, private SceneNode::Watcher {
public:
    Collider();
    ~Collider() override;

    static void Describe(TypeBuilder<Collider>& t) {
        t.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
    }

    virtual ColliderShape Shape() const = 0;
    // Geometry for a node of the given world scale.
    virtual ColliderGeometry Geometry(const glm::vec3& worldScale) const = 0;

    // Local offset of the shape's centre from the node (node units).
    const glm::vec3& Center() const { return center_; }
    void SetCenter(const glm::vec3& c);
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The rigid body this collider moves with (own object or a parent), or null.
    RigidBody* AttachedBody() const;
    // True while the collider is in the physics world.
    bool IsInWorld() const { return world_ != nullptr; }

    // World pose of the shape as last synchronised with the world.
    glm::vec3 WorldCenter() const;
    glm::quat WorldRotation() const;
    ColliderGeometry WorldGeometry() const;
    // Closest point of the shape to p (p itself when inside).
    glm::vec3 ClosestPoint(const glm::vec3& p) const;

    // A muted collider's own side of its pairs hears nothing: no trigger or
    // contact callback reaches its object, or its body's object, for them,
    // while the other sides hear as before. The pairs are kept all the same,
    // so unmuting replays nothing: the next callback is the next change,
    // which may be the end of a pair whose begin went unheard. Whether a
    // side is muted counts when its callback is delivered, except for the
    // ends of a collider leaving the world together with its object: those
    // a muted side misses if it is muted when the collider leaves.
    void SetCallbacksMuted(bool muted) { callbacksMuted_ = muted; }
    bool CallbacksMuted() const { return callbacksMuted_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // True for colliders that move by themselves without a rigid body.
    virtual bool MovesWithoutBody() const { return false; }
    // Re-enters the world with the new shape or flags.
    void Rebuild();

private:
    void OnNodeChanged() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;
    glm::vec3 center_{0.0f};
    bool isTrigger_ = false;
    bool callbacksMuted_ = false;

    // World bookkeeping (valid while IsInWorld()).
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    RigidBody* body_ = nullptr;
    bool dynamic_ = false;  // driven by the simulation, writes its node
    bool moving_ = false;   // kinematic or dynamic: events need one moving side
    bool bodyHere_ = false;  // body_ is on this collider's own object
    uint32_t id_ = 0;       // never reused: a re-entered collider is a new partner
    int index_ = -1;
    // A small number of its own while in a world, reused once it leaves:
    // where the spheres' step marks it as found (PhysicsWorld::MergeSensed).
    uint32_t markSlot_ = 0;
    int dynamicIndex_ = -1;   // in the world's list of dynamic colliders
    int sensorIndex_ = -1;    // in the world's list of moving trigger spheres (no Bullet object)
    long dirtySlot_ = -1;     // in the world's list of colliders to sync
    // Links to the heads of this collider's lists of touching pairs, each
    // newest first; the slot of a pair's record picks its list
    // (PhysicsWorld::ListOf; a moving trigger sphere uses the first alone).
    // Several lists can be walked side by side when the collider leaves.
    static constexpr int kPairLists = 4;
    int32_t firstPair_[kPairLists] = {-1, -1, -1, -1};
    int pendingEvents_ = 0;   // undelivered events that name this collider
    PhysicsWorld* eventWorld_ = nullptr;  // where those events wait
    // A static collider disabled for a while keeps its Bullet object in the
    // world, matching nothing, and takes it up again when enabled.
    PhysicsWorld* parkedIn_ = nullptr;
    int parkedIndex_ = -1;
    int layer_ = 0;
    glm::mat4 lastMatrix_{0.0f};
    ColliderGeometry geometry_;
    glm::vec3 worldCenter_{0.0f};
    glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace platform
