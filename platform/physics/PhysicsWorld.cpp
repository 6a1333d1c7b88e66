#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/core/Prefetch.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/CrowdBroadphase.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

// Touching means the manifold reports (near) zero separation; Bullet keeps
// points a little beyond contact, which must not count.
constexpr float kTouchDistance = 1e-3f;
// Rays of unlimited length stop here (world units).
constexpr float kLongestRay = 1e5f;

// Bullet's capsules take the full length of the straight part, without the caps: radius 0.5 and
// half height 0.5 pass 1.0 and measure 2.0 from end to end.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.shape) {
        case ColliderShape::Box: {
            auto s = std::make_unique<btBoxShape>(ToBullet(g.halfExtents));
            // Keep thin boxes from being rounded off by the default margin.
            const float minHalf = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            // A smallest half extent of 0.1 gets a margin of 0.02; from 0.2 upward Bullet's own
            // margin stays.
            if (minHalf < 0.2f) s->setMargin(minHalf * 0.2f);
            return s;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(g.radius);
        case ColliderShape::Capsule:
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2.0f * g.halfHeight);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2.0f * g.halfHeight);
            return std::make_unique<btCapsuleShape>(g.radius, 2.0f * g.halfHeight);
    }
    return nullptr;
}

}  // namespace

struct PhysicsWorld::Bullet {
    // Pairs form only between layers that collide and when one side moves.
    // Proxies carry their layer bit as group and the layers it collides with
    // as mask, so most candidates are settled without touching the objects.
    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
                (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
                return false;
            const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // Kinematic bodies carry the static flag too (they have no mass).
            constexpr int kKinds = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
            const bool static0 = (o0->getCollisionFlags() & kKinds) == btCollisionObject::CF_STATIC_OBJECT;
            const bool static1 = (o1->getCollisionFlags() & kKinds) == btCollisionObject::CF_STATIC_OBJECT;
            // Static colliders never report each other, whatever their layers say. With one static
            // side the body check below is not needed, since a static collider has no body.
            if (static0 && static1) return false;
            if (static0 || static1) return true;
            // Two moving colliders: not two parts of one body.
            const auto* c0 = static_cast<const Collider*>(o0->getUserPointer());
            const auto* c1 = static_cast<const Collider*>(o1->getUserPointer());
            return !c0 || !c1 || PhysicsWorld::Allowed(*c0, *c1);
        }
    };

    Bullet() : dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        // Bodies added at one spot must not each collide against all others
        // on insertion; pairs are found once per step instead.
        broadphase.m_deferedcollide = true;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // A step now refreshes only the bounds of objects Bullet counts as active. Code that moves
        // a sleeping object has to wake it or refresh its bounds, as Sync does.
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    CrowdBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
};

// False only when both move with the same body, so parts of one body ignore each other. Two
// colliders without a body are allowed.
bool PhysicsWorld::Allowed(const Collider& a, const Collider& b) { return !(a.body_ && a.body_ == b.body_); }

// Such a collider has no object_ or shape_, so code that uses those must rule it out first. Its
// pairs come from SenseTriggers, and its query hits from separate loops over sensors_.
bool PhysicsWorld::IsSensor(const Collider& c) {
    return c.isTrigger_ && c.moving_ && !c.dynamic_ && c.geometry_.shape == ColliderShape::Sphere;
}

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), bt_(std::make_unique<Bullet>()) {
    const std::string& root = runtime.Options().assetRoot;
    if (!root.empty()) {
        const std::filesystem::path file = std::filesystem::path(root) / "settings" / "Physics.json";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) settings_.LoadFile(file.string());
    }
    ApplySettings();
    candidates_.reserve(256);
    parked_.reserve(64);
    events_.reserve(64);
    contacts_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    while (!parked_.empty()) DropParked(*parked_.back());
    // Colliders normally leave with their objects; detach any left over.
    for (Collider* c : colliders_) {
        if (c->object_) bt_->world.removeCollisionObject(c->object_.get());
        if (c->dynamic_ && c->body_) c->body_->bullet_ = nullptr;
        c->object_.reset();
        c->shape_.reset();
        if (SceneNode* n = c->WatchedNode()) n->RemoveWatcher(*c);
        c->world_ = nullptr;
        c->index_ = -1;
        c->dynamicIndex_ = -1;
        c->sensorIndex_ = -1;
        c->dirtySlot_ = -1;
        std::fill(std::begin(c->firstPair_), std::end(c->firstPair_), -1);
    }
    for (Event& e : events_) {
        if (e.a) e.a->eventWorld_ = nullptr;
        if (e.b) e.b->eventWorld_ = nullptr;
    }
}

namespace {

// Layers that pair with none of themselves, each other included, taken in
// layer order: their bodies share the broadphase's crowd tree, which is
// never searched against itself. (The layer matrix is symmetric.)
uint32_t CrowdLayers(const PhysicsSettings& settings) {
    uint32_t crowd = 0;
    for (int layer = 0; layer < PhysicsSettings::kLayerCount; ++layer) {
        const uint32_t bit = 1u << layer;
        if ((settings.CollisionMask(layer) & (crowd | bit)) == 0) crowd |= bit;
    }
    return crowd;
}

}  // namespace

void PhysicsWorld::ApplySettings() {
    bt_->world.setGravity(ToBullet(settings_.Gravity()));
    const uint32_t crowd = CrowdLayers(settings_);
    if (crowd != bt_->broadphase.CrowdGroups()) {
        // Kept objects were put in a tree by the layers before: made anew.
        while (!parked_.empty()) DropParked(*parked_.back());
        bt_->broadphase.SetCrowdGroups(crowd);
    }
    // Layer masks live in the broadphase: colliders re-enter with new ones.
    const std::vector<Collider*> all = colliders_;
    std::vector<Ref<Collider>> refs(all.begin(), all.end());
    for (auto& c : refs)
        if (c && c->world_ == this) {
            Remove(*c);
            if (c) Add(*c);
        }
    for (Collider* c : colliders_)
        if (c->dynamic_ && c->body_ && c->body_->UseGravity())
            static_cast<btRigidBody*>(c->object_.get())->setGravity(ToBullet(settings_.Gravity()));
}

void PhysicsWorld::LoadSettings(const std::string& path) {
    settings_.LoadFile(path);
    ApplySettings();
}

// The callback must not add or remove colliders, as it runs inside a walk over the list itself.
void PhysicsWorld::ForEachCollider(const std::function<void(Collider&)>& fn) const {
    for (Collider* c : colliders_) fn(*c);
}

// ---- membership ---------------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.id_ = nextId_++;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    if (!freeMarkSlots_.empty()) {
        c.markSlot_ = freeMarkSlots_.back();
        freeMarkSlots_.pop_back();
        marks_[c.markSlot_] = 0;  // it may still read as gone
    } else {
        c.markSlot_ = static_cast<uint32_t>(marks_.size());
        marks_.push_back(0);
        goneEntries_.push_back(0);
    }
    Build(c);
}

void PhysicsWorld::Build(Collider& c) {
    SceneNode& node = c.Owner().Node();
    const ColliderGeometry keptGeometry = c.geometry_;
    c.layer_ = c.Owner().Layer();
    c.geometry_ = c.Geometry(node.WorldScale());
    c.body_ = c.AttachedBody();
    c.bodyHere_ = c.body_ && &c.body_->Owner() == &c.Owner();
    c.dynamic_ = c.body_ && !c.body_->IsKinematic() && c.bodyHere_ && !c.body_->bullet_;
    c.moving_ = c.body_ || c.MovesWithoutBody();

    const glm::mat4& m = node.WorldMatrix();
    c.lastMatrix_ = m;
    c.worldCenter_ = glm::vec3(m * glm::vec4(c.center_, 1.0f));
    c.worldRotation_ = node.Rotation();
    node.AddWatcher(c);
    const int group = static_cast<int>(1u << (c.layer_ & 31));
    const int mask = static_cast<int>(settings_.CollisionMask(c.layer_));
    if (c.parkedIn_ && Unpark(c, keptGeometry, group, mask)) return;
    if (c.parkedIn_) c.parkedIn_->DropParked(c);
    if (IsSensor(c)) {
        AddSensor(c);
        return;
    }
    c.shape_ = MakeShape(c.geometry_);
    btTransform t(ToBullet(c.worldRotation_), ToBullet(c.worldCenter_));

    if (c.dynamic_) {
        RigidBody& b = *c.body_;
        btVector3 inertia(0, 0, 0);
        c.shape_->calculateLocalInertia(b.Mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(b.Mass(), nullptr, c.shape_.get(), inertia);
        info.m_startWorldTransform = t;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setUserPointer(&c);
        if (c.isTrigger_) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b.bullet_ = rb.get();
        bt_->world.addRigidBody(rb.get(), group, mask);
        c.object_ = std::move(rb);
        c.dynamicIndex_ = static_cast<int>(dynamics_.size());
        dynamics_.push_back(&c);
        b.ApplySettings();
        b.bullet_->setLinearVelocity(ToBullet(b.pendingVelocity_));
        b.bullet_->setAngularVelocity(ToBullet(b.pendingAngular_));
    } else if (c.moving_) {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, c.shape_.get());
        info.m_startWorldTransform = t;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setUserPointer(&c);
        int flags = rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb->setCollisionFlags(flags);
        rb->setActivationState(DISABLE_DEACTIVATION);
        bt_->world.addRigidBody(rb.get(), group, mask);
        c.object_ = std::move(rb);
    } else {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c.shape_.get());
        o->setWorldTransform(t);
        o->setUserPointer(&c);
        int flags = o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->setCollisionFlags(flags);
        bt_->world.addCollisionObject(o.get(), group, mask);
        c.object_ = std::move(o);
    }
    SpreadBounds(c);
}

// Only static colliders with a Bullet object qualify. moving_ keeps its value from the last Build
// after Remove, so the answer stays usable while the collider is out of the world.
bool PhysicsWorld::Parks(const Collider& c) { return !c.moving_ && !c.dynamic_ && !IsSensor(c) && c.object_; }

void PhysicsWorld::Park(Collider& c) {
    btCollisionObject* o = c.object_.get();
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    // Dropping the pairs also drops their manifolds, so the next step finds no contact with the
    // parked object.
    bt_->world.getPairCache()->removeOverlappingPairsContainingProxy(p, &bt_->dispatcher);
    // Group and mask 0: no pair forms and no query sees it.
    p->m_collisionFilterGroup = 0;
    p->m_collisionFilterMask = 0;
    // Contact collection and ray and overlap queries skip an object without a user pointer.
    o->setUserPointer(nullptr);
    c.parkedIn_ = this;
    c.parkedIndex_ = static_cast<int>(parked_.size());
    parked_.push_back(&c);
}

// Fills the gap with the last entry instead of shifting the list. When c is itself the last entry
// it is written over itself, so its own index is reset only at the end.
void PhysicsWorld::LeaveParked(Collider& c) {
    Collider* last = parked_.back();
    parked_[static_cast<size_t>(c.parkedIndex_)] = last;
    last->parkedIndex_ = c.parkedIndex_;
    parked_.pop_back();
    c.parkedIn_ = nullptr;
    c.parkedIndex_ = -1;
}

// Takes the parked object up again only if this world holds it, the collider is still static and
// its geometry is unchanged. On false nothing has been altered, and Build drops the object and
// makes a new one.
bool PhysicsWorld::Unpark(Collider& c, const ColliderGeometry& keptGeometry, int group, int mask) {
    if (c.parkedIn_ != this || !Parks(c) || !(c.geometry_ == keptGeometry)) return false;
    btCollisionObject* o = c.object_.get();
    // SetIsTrigger changes the flag before the collider leaves the world, so an object parked by
    // that call still carries the old kind.
    if (((o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0) != c.isTrigger_) return false;
    LeaveParked(c);
    o->setUserPointer(&c);
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    p->m_collisionFilterGroup = group;
    p->m_collisionFilterMask = mask;
    // Pairs form again at the next step's broadphase pass. Bounds are
    // redone only when it was moved meanwhile.
    const btTransform t(ToBullet(c.worldRotation_), ToBullet(c.worldCenter_));
    if (!(o->getWorldTransform() == t)) {
        o->setWorldTransform(t);
        SpreadBounds(c);
    }
    return true;
}

// LeaveParked changes only the list, so the object is still there to be taken out of Bullet and
// then freed, in that order.
void PhysicsWorld::DropParked(Collider& c) {
    if (c.parkedIn_ != this) return;
    LeaveParked(c);
    bt_->world.removeCollisionObject(c.object_.get());
    c.object_.reset();
    c.shape_.reset();
}

// Bodies created at one spot have identical bounds, which turn the
// broadphase tree into a list (each add then walks all earlier ones).
// Widening each body's bounds by its own amount under a millimetre keeps
// the tree balanced; the bounds still contain the shape.
void PhysicsWorld::SpreadBounds(Collider& c) {
    btCollisionObject* o = c.object_.get();
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btScalar threshold = gContactBreakingThreshold;
    // The hash spreads neighbouring ids over all 64 bits, so colliders created one after another
    // get unrelated offsets.
    uint64_t h = (uint64_t(c.id_) + 1) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // Each offset reads its own ten bits, which is why the shifts go up by 10. A value of 500 adds
    // 0.0005 to the contact threshold that Bullet also puts around its bounds.
    auto jitter = [&](int shift) { return threshold + btScalar((h >> shift) & 1023u) * btScalar(1e-6); };
    lo -= btVector3(jitter(0), jitter(10), jitter(20));
    hi += btVector3(jitter(30), jitter(40), jitter(50));
    // Written to the broadphase directly; a later refresh by Bullet replaces these bounds with
    // plain ones.
    bt_->broadphase.setAabb(o->getBroadphaseHandle(), lo, hi, &bt_->dispatcher);
}

void PhysicsWorld::AddSensor(Collider& c) {
    c.sensorIndex_ = static_cast<int>(sensors_.size());
    sensors_.push_back(&c);
    // Room for a crowded spot's partners, so that lists rarely grow.
    if (sensed_.size() < sensors_.size()) sensed_.emplace_back().reserve(sensedRoom_);
    sensed_[static_cast<size_t>(c.sensorIndex_)].clear();
    const int layer = c.layer_ & 31;
    if (sensorsOnLayer_[layer]++ == 0) sensorLayers_ |= 1u << layer;
}

void PhysicsWorld::RemoveSensor(Collider& c) {
    // Its pairs have ended (their records released) before it leaves.
    Collider* last = sensors_.back();
    sensors_[static_cast<size_t>(c.sensorIndex_)] = last;
    // Swapped, not copied, so the leaving sphere's list keeps its memory as a spare at the end.
    // This has to happen before the pop, while the size still points one past the last sphere.
    std::swap(sensed_[static_cast<size_t>(c.sensorIndex_)], sensed_[sensors_.size() - 1]);
    last->sensorIndex_ = c.sensorIndex_;
    sensors_.pop_back();
    c.sensorIndex_ = -1;
    // The layer stored by Build is used, not the owner's present one, so that the count that went
    // up is the one that goes down.
    const int layer = c.layer_ & 31;
    if (--sensorsOnLayer_[layer] == 0) sensorLayers_ &= ~(1u << layer);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    // End the collider's pairs first, then deliver: callbacks may add or
    // remove colliders again. A pair whose begin was never delivered ends
    // quietly.
    const size_t from = events_.size();
    // A sphere's own list of partners goes whole: its releases need not
    // find their entries in it one by one.
    if (c.sensorIndex_ >= 0) {
        KeptVector<Sensed>& list = sensed_[static_cast<size_t>(c.sensorIndex_)];
        // The records come in here, a few asked for ahead; once one has, ask
        // for what ending it below reads and relinks: its partner and the
        // partner's neighbouring records.
        constexpr size_t kAhead = 8;
        for (size_t i = 0; i < list.size(); ++i) {
            if (i + kAhead < list.size()) __builtin_prefetch(&pairs_[static_cast<size_t>(list[i + kAhead].slot)]);
            const Sensed& e = list[i];
            if (marks_[e.partner] == kGoneMark) {
                DropGone(e.partner);  // its pair has ended already
                continue;
            }
            PairRecord& p = pairs_[static_cast<size_t>(e.slot)];
            p.sensed = false;
            PrefetchPartnerSide(p, p.a == &c ? 1 : 0);
        }
        list.clear();
    }
    // An end that neither side would hear is not queued: a fighter dying in
    // a melee ends a pair with each enemy finder near it, most of them
    // muted. This side hears nothing while muted or when it goes with its
    // object and with the body's object (which hears it too).
    const bool selfHears = !c.callbacksMuted_ &&
                           (!c.Owner().IsDestroyRequested() ||
                            (c.body_ && !c.bodyHere_ && !c.body_->Owner().IsDestroyRequested()));
    if (c.sensorIndex_ >= 0) {
        // One list, newest first, its records asked for above.
        for (int32_t link = c.firstPair_[0]; link >= 0;) {
            const int32_t s = LinkSlot(link);
            const PairRecord& p = pairs_[static_cast<size_t>(s)];
            const int32_t next = p.next[LinkSide(link)];
            if (EndHeard(p, c, selfHears)) QueueEvent(p, false);
            ReleasePair(s);
            link = next;
        }
    } else {
        EndPairsOfLeaving(c, selfHears);
    }
    const bool park = Parks(c);
    if (c.sensorIndex_ >= 0)
        RemoveSensor(c);
    else if (park)
        Park(c);
    else
        bt_->world.removeCollisionObject(c.object_.get());
    if (c.dynamic_ && c.body_) {
        auto* rb = static_cast<btRigidBody*>(c.object_.get());
        c.body_->pendingVelocity_ = ToGlm(rb->getLinearVelocity());
        c.body_->pendingAngular_ = ToGlm(rb->getAngularVelocity());
        c.body_->bullet_ = nullptr;
    }
    if (c.dynamicIndex_ >= 0) {
        Collider* last = dynamics_.back();
        dynamics_[static_cast<size_t>(c.dynamicIndex_)] = last;
        last->dynamicIndex_ = c.dynamicIndex_;
        dynamics_.pop_back();
        c.dynamicIndex_ = -1;
    }
    if (c.dirtySlot_ >= 0) {
        dirty_[static_cast<size_t>(c.dirtySlot_)] = nullptr;
        c.dirtySlot_ = -1;
    }
    if (SceneNode* n = c.WatchedNode()) n->RemoveWatcher(c);
    if (!park) {
        c.object_.reset();
        c.shape_.reset();
    }
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c.index_)] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
    if (goneEntries_[c.markSlot_] == 0) freeMarkSlots_.push_back(c.markSlot_);  // else the last DropGone frees it
    c.world_ = nullptr;
    c.body_ = nullptr;
    c.bodyHere_ = false;
    c.dynamic_ = false;

    // Pairs with a collider being removed cannot be read back later, so they
    // end now, from inside the disable.
    DeliverEvents(from);
}

// A fighter dying in a melee has a hundred pairs, and each hop along a list
// waits on a record somewhere in memory: the collider's lists are walked
// side by side, so that their waits overlap, asking ahead for each record's
// partner and the partner's neighbouring records, which ending the pair
// reads and relinks.
void PhysicsWorld::EndPairsOfLeaving(Collider& c, bool selfHears) {
    constexpr int kLists = Collider::kPairLists;
    int32_t at[kLists];
    std::copy(std::begin(c.firstPair_), std::end(c.firstPair_), at);
    leaving_.clear();
    for (bool more = true; more;) {
        more = false;
        for (int32_t& link : at) {
            if (link < 0) continue;
            const PairRecord& p = pairs_[static_cast<size_t>(LinkSlot(link))];
            PrefetchPartnerSide(p, LinkSide(link) ^ 1);
            leaving_.push_back(link);
            link = p.next[LinkSide(link)];
            more = true;
        }
    }
    // Most pairs end in any order: quietly, and off the step's list of
    // stamped pairs. Those that queue an end, or leave that list (whose
    // order orders the step's ends), end as they began, newest first.
    leavingInOrder_.clear();
    for (const int32_t link : leaving_) {
        const int32_t s = LinkSlot(link);
        const PairRecord& p = pairs_[static_cast<size_t>(s)];
        const bool heard = EndHeard(p, c, selfHears);
        if (heard || p.stampedAt >= 0)
            leavingInOrder_.push_back({p.born, s, heard});
        else
            ReleasePair(s);
    }
    std::sort(leavingInOrder_.begin(), leavingInOrder_.end(),
              [](const OrderedEnd& x, const OrderedEnd& y) { return x.born > y.born; });
    for (const OrderedEnd& e : leavingInOrder_) {
        if (e.heard) QueueEvent(pairs_[static_cast<size_t>(e.slot)], false);
        ReleasePair(e.slot);
    }
}

// A collider already on the list is not added twice, so many moves of a node between two syncs
// cost one Sync.
void PhysicsWorld::MarkMoved(Collider& c) {
    if (c.world_ != this || c.dirtySlot_ >= 0) return;
    c.dirtySlot_ = static_cast<long>(dirty_.size());
    dirty_.push_back(&c);
}

// ---- pose sync ----------------------------------------------------------

void PhysicsWorld::Sync(Collider& c, bool inStep) {
    SceneNode& node = c.Owner().Node();
    // Asked before the matrix comparison, so that a marked collider changes layer even if its node
    // has not moved.
    if (c.Owner().Layer() != c.layer_) {
        // A new layer changes who pairs with whom: re-enter the world.
        Remove(c);
        Add(c);
        return;
    }
    const glm::mat4& m = node.WorldMatrix();
    // An exact comparison of the bytes. It also stops the world's own writes from coming back:
    // OnPhysicsStep moves the node, which marks the collider, but stores the same matrix, so the
    // next sync ends here and does not treat it as a teleport.
    if (std::memcmp(&m, &c.lastMatrix_, sizeof(glm::mat4)) == 0) return;
    c.lastMatrix_ = m;
    const ColliderGeometry g = c.Geometry(node.WorldScale());
    if (!(g == c.geometry_) && c.sensorIndex_ >= 0) {
        c.geometry_ = g;  // a trigger sphere has no Bullet shape to swap
    } else if (!(g == c.geometry_)) {
        // Rescaled: swap the shape in place; pairs come back within the step.
        c.geometry_ = g;
        auto shape = MakeShape(g);
        // The object must point to the new shape before the old one is freed by the assignment to
        // shape_ below.
        c.object_->setCollisionShape(shape.get());
        if (c.dynamic_) {
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(c.body_->Mass(), inertia);
            static_cast<btRigidBody*>(c.object_.get())->setMassProps(c.body_->Mass(), inertia);
        }
        c.shape_ = std::move(shape);
        // Cached contact data was computed for the old shape. Clearing it keeps the pairs and
        // makes Bullet build their contacts anew.
        bt_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(c.object_->getBroadphaseHandle(),
                                                                                   &bt_->dispatcher);
    }
    c.worldCenter_ = glm::vec3(m * glm::vec4(c.center_, 1.0f));
    c.worldRotation_ = node.Rotation();
    // A trigger sphere is tested from its cached centre and radius alone.
    if (c.sensorIndex_ >= 0) return;
    const btTransform t(ToBullet(c.worldRotation_), ToBullet(c.worldCenter_));
    btCollisionObject* o = c.object_.get();
    o->setWorldTransform(t);
    if (c.dynamic_) {
        // The node was moved by a script: teleport.
        o->setInterpolationWorldTransform(t);
        // A sleeping body would otherwise hang at its new place until something touched it.
        o->activate(true);
    }
    // Inside a step the world refreshes the bounds of moving bodies itself.
    if (!inStep || !c.moving_) bt_->world.updateSingleAabb(o);
}

void PhysicsWorld::SyncMoved(bool inStep) {
    // Syncing can re-enter a re-layered collider, whose callbacks may move
    // nodes (appended here) or run a query (which drains the same list).
    // The moved colliders lie across the heap: ask for a collider a few
    // places on, and for the object, node and Bullet object of a nearer one
    // (their pointers asked for earlier), while this one syncs.
    constexpr size_t kAhead = 8, kOwnerAhead = 4;
    while (dirtyHead_ < dirty_.size()) {
        if (dirtyHead_ + kAhead < dirty_.size()) PrefetchObject(dirty_[dirtyHead_ + kAhead]);
        if (dirtyHead_ + kOwnerAhead < dirty_.size())
            if (const Collider* next = dirty_[dirtyHead_ + kOwnerAhead]) {
                PrefetchObject(&next->Owner());
                PrefetchObject(next->object_.get());
            }
        Collider* c = dirty_[dirtyHead_++];
        if (!c) continue;
        c->dirtySlot_ = -1;
        Sync(*c, inStep);
    }
    dirty_.clear();
    dirtyHead_ = 0;
}

// Asked for by a query or a character move, usually from a behaviour: the
// moved colliders' sync is the world's own work, timed into its share.
void PhysicsWorld::SyncTransforms() {
    // Without work or profiling no clock is read.
    if (dirtyHead_ >= dirty_.size() || !runtime_.IsProfiling()) {
        SyncMoved(false);
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    SyncMoved(false);
    runtime_.CountOutsideHooks(*this, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

// ---- step ---------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    // Poses set by scripts have to reach Bullet before it simulates, or contacts would be computed
    // at the old places.
    SyncMoved(true);
    // With 0 substeps Bullet advances once by exactly dt and keeps no remainder, so the transforms
    // read below are the result of this step, not interpolated ones.
    bt_->world.stepSimulation(dt, 0);

    // Dynamic bodies move their nodes.
    for (Collider* c : dynamics_) {
        const btTransform& t = c->object_->getWorldTransform();
        const glm::quat r = ToGlm(t.getRotation());
        const glm::vec3 centre = ToGlm(t.getOrigin());
        SceneNode& node = c->Owner().Node();
        // The body's origin is the shape's centre, so the scaled and rotated offset is taken off
        // to find the node. Centre (0, 1, 0) at scale 2 without rotation puts the node at y = 3
        // when the body is at y = 5.
        const glm::vec3 offset = r * (c->center_ * node.WorldScale());
        node.SetPositionAndRotation(centre - offset, r);
        // Read after the node was moved; an older matrix would make the next sync teleport and
        // wake the body.
        c->lastMatrix_ = node.WorldMatrix();
        c->worldCenter_ = centre;
        c->worldRotation_ = r;
    }

    // Compare with the previous step: ends, then begins, in key order.
    const size_t from = events_.size();
    // Collecting only queues events. No callback runs until DeliverEvents, so the lists stay still
    // during the comparison.
    CollectTouching();
    // False sorts before true, which puts the ends first. Keys are built from entry ids, so the
    // order does not depend on how Bullet lists its manifolds. Events before from belong to an
    // outer delivery and are left alone.
    std::sort(events_.begin() + static_cast<long>(from), events_.end(), [](const Event& x, const Event& y) {
        return x.begin != y.begin ? !x.begin : x.key < y.key;
    });
    // Callbacks may disable colliders (which ends their pairs at once) or
    // load a scene; each event is re-checked when its turn comes.
    DeliverEvents(from);
}

namespace {

// Bullet keeps a contact point until its distance along the contact's normal
// grows past a threshold, so a collider put somewhere else in one move (not
// slid there) can leave one behind that reads as a deep overlap, and keeps
// it until the broadphase, which looks at a share of its pairs each step,
// drops the pair. Shapes whose bounds do not meet touch nothing.
bool BoundsMeet(const btCollisionObject& a, const btCollisionObject& b) {
    const btBroadphaseProxy* pa = a.getBroadphaseHandle();
    const btBroadphaseProxy* pb = b.getBroadphaseHandle();
    if (!pa || !pb) return true;
    return TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

}  // namespace

void PhysicsWorld::CollectTouching() {
    ++stamp_;
    btDispatcher& d = bt_->dispatcher;
    const int n = d.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        const int count = man->getNumContacts();
        if (count == 0) continue;
        auto* c0 = static_cast<Collider*>(man->getBody0()->getUserPointer());
        auto* c1 = static_cast<Collider*>(man->getBody1()->getUserPointer());
        if (!c0 || !c1 || c0 == c1) continue;
        bool touching = false;
        for (int p = 0; p < count && !touching; ++p) touching = man->getContactPoint(p).getDistance() <= kTouchDistance;
        if (touching && BoundsMeet(*man->getBody0(), *man->getBody1())) Touching(*c0, *c1, man);
    }
    SenseTriggers();
    // Pairs not seen this step have ended. A release moves the last entry
    // into its place, which the walk from the end has already looked at.
    for (size_t i = stamped_.size(); i-- > 0;) {
        const int32_t slot = stamped_[i];
        const PairRecord& p = pairs_[static_cast<size_t>(slot)];
        if (p.stamp == stamp_) continue;
        if (p.announced) QueueEvent(p, false);
        ReleasePair(slot);
    }
}

void PhysicsWorld::Touching(Collider& x, Collider& y, const void* manifold) {
    Collider* a = x.id_ < y.id_ ? &x : &y;
    Collider* b = a == &x ? &y : &x;
    const uint64_t key = (uint64_t(a->id_) << 32) | b->id_;
    int32_t slot = pairIndex_.Find(key);
    if (slot == PairIndex::kNone) {
        slot = NewPair(key, *a, *b, false);
        QueueEvent(pairs_[static_cast<size_t>(slot)], true);
        if (manifold && !events_.back().trigger) {  // a trigger's callbacks take no points
            events_.back().contact = static_cast<int32_t>(contacts_.size());
            ReadContact(manifold, *a, contacts_.emplace_back());
        }
    }
    pairs_[static_cast<size_t>(slot)].stamp = stamp_;
}

namespace {

// A capsule's axis in the world (a sphere's is zero: its half height is 0).
glm::vec3 WorldAxis(const ColliderGeometry& g, const glm::quat& rotation) {
    if (g.shape != ColliderShape::Capsule) return glm::vec3(0.0f);
    glm::vec3 axis(0.0f);
    axis[g.axis] = 1.0f;
    return rotation * axis;
}

// Whether a sphere or capsule (centre, axis, half height, radius) comes
// within reach of the point, without a square root.
bool RoundShapeReaches(const glm::vec3& point, float reach, const glm::vec3& centre, const glm::vec3& axis,
                       float halfHeight, float radius) {
    glm::vec3 d = point - centre;
    // Takes off the nearest point of the straight part: a point 3 along the axis with half height
    // 1 keeps 2. With half height 0 the offset to the centre is unchanged, which is the sphere
    // case.
    d -= axis * std::clamp(glm::dot(d, axis), -halfHeight, halfHeight);
    const float r = reach + radius;
    return glm::dot(d, d) <= r * r;
}

}  // namespace

// Whether the collider comes within reach of the point.
bool PhysicsWorld::Reaches(const Collider& c, const glm::vec3& point, float reach) {
    const ColliderGeometry& g = c.geometry_;
    if (g.shape == ColliderShape::Box) {
        // ClosestPoint returns the point itself when it lies inside the box, so e is zero and the
        // box counts as reached.
        const glm::vec3 e = c.ClosestPoint(point) - point;
        return glm::dot(e, e) <= reach * reach;
    }
    const float halfHeight = g.shape == ColliderShape::Capsule ? g.halfHeight : 0.0f;
    return RoundShapeReaches(point, reach, c.worldCenter_, WorldAxis(g, c.worldRotation_), halfHeight, g.radius);
}

namespace {

int32_t GridCoordinate(float v, float cell) {
    // floor gives negative positions a cell of their own: -0.5 with cell 1 is cell -1, where a
    // plain cast would give 0. Clamping comes before the cast because a float outside the int
    // range has no defined result; a non-finite value goes to cell 0.
    const float c = std::floor(v / cell);
    return std::isfinite(c) ? static_cast<int32_t>(std::clamp(c, -1e9f, 1e9f)) : 0;
}

// Going through uint32_t keeps the sign bits of a negative z out of the half that holds x.
uint64_t GridKey(int32_t x, int32_t z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

}  // namespace

// The sphere's partners this step (touchingNow_) against its list: both
// keep their pair without touching its record; new ones begin, in the order
// of their ids, and missing ones end. Each partner found is marked with a
// stamp of this sphere's own, so that neither list needs sorting.
void PhysicsWorld::MergeSensed(Collider& sensor) {
    markStamp_ += 2;
    if (markStamp_ < 2) {  // wrapped: no old stamp may look like a new one
        std::fill(marks_.begin(), marks_.end(), 0u);
        for (size_t i = 0; i < marks_.size(); ++i)
            if (goneEntries_[i] > 0) marks_[i] = kGoneMark;
        markStamp_ = 2;
    }
    const uint32_t found = markStamp_, kept = markStamp_ + 1;
    for (const auto& [mark, other] : touchingNow_) marks_[mark] = found;

    KeptVector<Sensed>& list = sensed_[static_cast<size_t>(sensor.sensorIndex_)];
    size_t w = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        const Sensed e = list[k];
        uint32_t& m = marks_[e.partner];
        if (m == found) {
            m = kept;
            list[w++] = e;
            continue;
        }
        if (m == kGoneMark) {  // the partner left; its pair ended then
            DropGone(e.partner);
            continue;
        }
        PairRecord& p = pairs_[static_cast<size_t>(e.slot)];
        p.sensed = false;  // off the list already
        if (p.announced) QueueEvent(p, false);
        ReleasePair(e.slot);
    }
    list.resize(w);

    newPartners_.clear();
    for (const auto& [mark, other] : touchingNow_)
        if (marks_[mark] == found) newPartners_.emplace_back(other->id_, other);
    if (newPartners_.empty()) return;
    std::sort(newPartners_.begin(), newPartners_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // A list that runs out of room takes the most any list has needed (or
    // twice its own): the spheres take turns in the crowded spots, and each
    // would otherwise double its way up to the same highs.
    const size_t need = list.size() + newPartners_.size();
    if (list.capacity() < need) {
        sensedRoom_ = std::max({sensedRoom_, need, 2 * list.capacity()});
        list.reserve(sensedRoom_);
    }
    for (const auto& [id, other] : newPartners_) {
        Collider* a = sensor.id_ < id ? &sensor : other;
        Collider* b = a == &sensor ? other : &sensor;
        const uint64_t key = (uint64_t(a->id_) << 32) | b->id_;
        const int32_t slot = NewPair(key, *a, *b, true);
        QueueEvent(pairs_[static_cast<size_t>(slot)], true);
        list.push_back({other->markSlot_, slot});
    }
}

// Returns the cell for this key and layer, or the empty one where it belongs, which a lookup reads
// as no items. The grid has at least twice as many cells as items, so the probe meets an empty
// cell and ends. The layer takes the top five bits of the hashed key.
size_t PhysicsWorld::GridSlot(uint64_t key, uint32_t layer) const {
    const size_t mask = grid_.size() - 1;
    size_t i = static_cast<size_t>(((key ^ (uint64_t(layer) << 59)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (grid_[i].count != 0 && (grid_[i].key != key || grid_[i].layer != layer)) i = (i + 1) & mask;
    return i;
}

// The colliders the spheres may pair with are sorted into a grid over the
// ground plane (cells as wide as the largest sphere's reach), by layer and
// centre, with what a test needs copied beside them; each sphere then looks
// at the cells its reach can meet on the layers it pairs with and tests what
// is there exactly, so a sphere costs its neighbours on those layers.
// Colliders wider than a cell are tested by every sphere. Spheres on layers
// that pair with each other are compared directly.
void PhysicsWorld::SenseTriggers() {
    if (sensors_.empty()) return;
    uint32_t wanted = 0;
    float cell = 0.0f;
    for (const Collider* s : sensors_) {
        wanted |= MaskOf(*s);
        cell = std::max(cell, s->geometry_.radius);
    }
    cell = std::max(cell + kTouchDistance, 0.25f);
    const SensorGrid grid = BuildSensorGrid(wanted, cell);

    for (size_t i = 0; i < sensors_.size(); ++i) {
        Collider& s = *sensors_[i];
        // The next sphere's list lies elsewhere on the heap: ask for it while
        // this one is found.
        if (i + 1 < sensors_.size()) {
            const KeptVector<Sensed>& next = sensed_[i + 1];
            if (!next.empty()) PrefetchBytes(next.data(), std::min<size_t>(next.size() * sizeof(Sensed), 512));
        }
        FindPartners(s, grid);
        MergeSensed(s);

        const uint32_t group = GroupOf(s), mask = MaskOf(s);
        if ((mask & sensorLayers_) == 0) continue;
        for (size_t j = i + 1; j < sensors_.size(); ++j) {
            Collider& t = *sensors_[j];
            if ((GroupOf(t) & mask) == 0 || (MaskOf(t) & group) == 0 || !Allowed(s, t)) continue;
            const float both = s.geometry_.radius + t.geometry_.radius + kTouchDistance;
            const glm::vec3 d = t.worldCenter_ - s.worldCenter_;
            if (glm::dot(d, d) <= both * both) Touching(s, t, nullptr);
        }
    }
}

// Sorts the colliders on the wanted layers (spheres aside) into the grid's
// cells, or onto the list of those wider than a cell.
PhysicsWorld::SensorGrid PhysicsWorld::BuildSensorGrid(uint32_t wanted, float cell) {
    SensorGrid out;
    out.cell = cell;
    partners_.clear();
    wide_.clear();
    for (Collider* c : colliders_) {
        if (c->sensorIndex_ >= 0 || (GroupOf(*c) & wanted) == 0) continue;
        const ColliderGeometry& g = c->geometry_;
        const float extent = g.shape == ColliderShape::Box ? glm::length(g.halfExtents)
                             : g.shape == ColliderShape::Capsule ? g.radius + g.halfHeight
                                                                 : g.radius;
        if (extent > cell) {
            wide_.push_back(c);
            continue;
        }
        GridItem item;
        item.centre = c->worldCenter_;
        item.radius = g.radius;
        item.axis = WorldAxis(g, c->worldRotation_);
        if (g.shape == ColliderShape::Capsule) item.halfHeight = g.halfHeight;
        item.box = g.shape == ColliderShape::Box;
        item.layer = static_cast<uint32_t>(c->layer_ & 31);
        item.mask = MaskOf(*c);
        item.markSlot = c->markSlot_;
        item.body = c->body_;
        item.collider = c;
        out.present |= 1u << item.layer;
        out.widest = std::max(out.widest, extent);
        partners_.push_back(item);
    }

    // Counted into their cells, then laid out cell by cell.
    size_t size = 16;
    while (size < partners_.size() * 2) size *= 2;
    grid_.assign(size, GridCell{});
    partnerSlot_.resize(partners_.size());
    for (size_t i = 0; i < partners_.size(); ++i) {
        const GridItem& item = partners_[i];
        const uint64_t key = GridKey(GridCoordinate(item.centre.x, cell), GridCoordinate(item.centre.z, cell));
        const size_t slot = GridSlot(key, item.layer);
        grid_[slot].key = key;
        grid_[slot].layer = item.layer;
        ++grid_[slot].count;
        partnerSlot_[i] = static_cast<uint32_t>(slot);
    }
    uint32_t start = 0;
    for (GridCell& g : grid_) {
        g.start = start;
        start += g.count;
    }
    gridItems_.resize(partners_.size());
    for (size_t i = 0; i < partners_.size(); ++i) {
        GridCell& g = grid_[partnerSlot_[i]];
        gridItems_[g.start + g.fill++] = partners_[i];
    }
    return out;
}

// The colliders within the sphere's reach this step, into touchingNow_: the
// grid's cells its reach can meet on the layers it pairs with, and the wide
// ones.
void PhysicsWorld::FindPartners(const Collider& s, const SensorGrid& grid) {
    const glm::vec3 centre = s.worldCenter_;
    const float reach = s.geometry_.radius + kTouchDistance;
    const uint32_t group = GroupOf(s), mask = MaskOf(s);
    touchingNow_.clear();
    const float range = reach + grid.widest;
    const int32_t x0 = GridCoordinate(centre.x - range, grid.cell), x1 = GridCoordinate(centre.x + range, grid.cell);
    const int32_t z0 = GridCoordinate(centre.z - range, grid.cell), z1 = GridCoordinate(centre.z + range, grid.cell);
    auto test = [&](const GridItem& item) {
        if ((item.mask & group) == 0 || (item.body && item.body == s.body_)) return;
        const bool touches = item.box ? Reaches(*item.collider, centre, reach)
                                      : RoundShapeReaches(centre, reach, item.centre, item.axis, item.halfHeight,
                                                          item.radius);
        if (touches) touchingNow_.emplace_back(item.markSlot, item.collider);
    };
    for (uint32_t layers = mask & grid.present; layers != 0; layers &= layers - 1) {
        const uint32_t layer = static_cast<uint32_t>(std::countr_zero(layers));
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t z = z0; z <= z1; ++z) {
                const GridCell& g = grid_[GridSlot(GridKey(x, z), layer)];
                for (uint32_t k = 0; k < g.count; ++k) test(gridItems_[g.start + k]);
            }
    }
    for (Collider* c : wide_) {
        if ((GroupOf(*c) & mask) == 0 || (MaskOf(*c) & group) == 0 || !Allowed(s, *c)) continue;
        if (Reaches(*c, centre, reach)) touchingNow_.emplace_back(c->markSlot_, c);
    }
}

int32_t PhysicsWorld::NewPair(uint64_t key, Collider& a, Collider& b, bool sensed) {
    int32_t slot;
    if (!freePairs_.empty()) {
        slot = freePairs_.back();
        freePairs_.pop_back();
    } else {
        slot = static_cast<int32_t>(pairs_.size());
        pairs_.emplace_back();
    }
    PairRecord& p = pairs_[static_cast<size_t>(slot)];
    p = PairRecord{};
    p.key = key;
    p.a = &a;
    p.b = &b;
    p.trigger = a.isTrigger_ || b.isTrigger_;
    p.sensed = sensed;
    p.born = ++pairsBorn_;
    if (!sensed) {
        p.stampedAt = static_cast<int32_t>(stamped_.size());
        stamped_.push_back(slot);
    }
    Collider* sides[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        Collider& c = *sides[s];
        const int list = ListOf(c, slot);
        const int32_t head = c.firstPair_[list];
        p.next[s] = head;
        if (head >= 0) pairs_[static_cast<size_t>(LinkSlot(head))].prev[LinkSide(head)] = Link(slot, s);
        c.firstPair_[list] = Link(slot, s);
    }
    if (!sensed) {
        pairIndex_.Insert(key, slot);
        p.indexed = true;
    }
    ++pairCount_;
    return slot;
}

void PhysicsWorld::ReleasePair(int32_t slot) {
    PairRecord& p = pairs_[static_cast<size_t>(slot)];
    if (p.sensed) {
        // Only a leaving partner releases a pair still on its sphere's list:
        // the sphere's own pass and its own leaving take entries off first.
        // The entry stays, under a slot that reads as gone, and is not looked
        // for in the list (a long one, in a melee).
        const Collider& partner = p.a->sensorIndex_ >= 0 ? *p.b : *p.a;
        ++goneEntries_[partner.markSlot_];
        marks_[partner.markSlot_] = kGoneMark;
        p.sensed = false;
    }
    if (p.stampedAt >= 0) {
        const int32_t last = stamped_.back();
        stamped_[static_cast<size_t>(p.stampedAt)] = last;
        pairs_[static_cast<size_t>(last)].stampedAt = p.stampedAt;
        stamped_.pop_back();
        p.stampedAt = -1;
    }
    Collider* sides[2] = {p.a, p.b};
    for (int s = 0; s < 2; ++s) {
        const int32_t prev = p.prev[s], next = p.next[s];
        if (prev >= 0)
            pairs_[static_cast<size_t>(LinkSlot(prev))].next[LinkSide(prev)] = next;
        else
            sides[s]->firstPair_[ListOf(*sides[s], slot)] = next;
        if (next >= 0) pairs_[static_cast<size_t>(LinkSlot(next))].prev[LinkSide(next)] = prev;
    }
    if (p.indexed) pairIndex_.Erase(p.key);
    p.indexed = false;
    --pairCount_;
    p.a = p.b = nullptr;
    freePairs_.push_back(slot);
}

void PhysicsWorld::DropGone(uint32_t markSlot) {
    if (--goneEntries_[markSlot] == 0) freeMarkSlots_.push_back(markSlot);
}

void PhysicsWorld::QueueEvent(const PairRecord& p, bool begin) {
    Event& e = events_.emplace_back();
    e.key = p.key;
    e.slot = static_cast<int32_t>(&p - pairs_.data());
    e.a = p.a;
    e.b = p.b;
    e.bodyA = p.a->body_;
    e.bodyB = p.b->body_;
    e.bodyHereA = p.a->bodyHere_;
    e.bodyHereB = p.b->bodyHere_;
    e.trigger = p.trigger;
    e.begin = begin;
    for (Collider* c : {p.a, p.b}) {
        ++c->pendingEvents_;
        c->eventWorld_ = this;
    }
}

// Leaves the events in place with a null side, since deliveries in progress hold indices into the
// list. An event without both sides is skipped.
void PhysicsWorld::Forget(Collider& c) {
    for (Event& e : events_) {
        if (e.a == &c) e.a = nullptr;
        if (e.b == &c) e.b = nullptr;
    }
    c.pendingEvents_ = 0;
    c.eventWorld_ = nullptr;
}

void PhysicsWorld::DeliverEvents(size_t from) {
    const size_t end = events_.size();
    // The range's contacts were queued after those of the events before it,
    // so they go with it: from the smallest entry any of its events names.
    size_t contactsFrom = contacts_.size();
    for (size_t k = from; k < end; ++k) {
        DeliverEvent(k);
        const Event& e = events_[k];
        for (Collider* c : {e.a, e.b})
            if (c) --c->pendingEvents_;
        if (e.contact >= 0) contactsFrom = std::min(contactsFrom, static_cast<size_t>(e.contact));
    }
    events_.resize(from);
    contacts_.resize(contactsFrom);
}

void PhysicsWorld::DeliverEvent(size_t k) {
    {
        const Event& e = events_[k];
        if (!e.a || !e.b) return;
        if (e.begin) {
            // Ended by an earlier callback (a collider left the world): no
            // begin. Its record is free then, or holds another pair.
            PairRecord& p = pairs_[static_cast<size_t>(e.slot)];
            if (!p.a || p.key != e.key) return;
            p.announced = true;
        }
    }
    DeliverSide(k, true);
    DeliverSide(k, false);
}

// Calls the moments of one side's behaviours: the collider's object, and the
// object of the body it moves with when that is another (a parent).
void PhysicsWorld::DeliverSide(size_t k, bool sideA) {
    auto gone = [&] { return !events_[k].a || !events_[k].b; };
    if (gone()) return;
    const bool trigger = events_[k].trigger;
    const bool begin = events_[k].begin;
    Collider* const self = sideA ? events_[k].a : events_[k].b;
    Collider* const other = sideA ? events_[k].b : events_[k].a;
    if (self->callbacksMuted_) return;  // before anything of its object is read
    // Copied out before any callback: one may queue and deliver more.
    Contact contact;
    if (!trigger) {
        const Event& e = events_[k];
        if (e.contact >= 0) {
            const Contact& seen = contacts_[static_cast<size_t>(e.contact)];
            contact.relativeVelocity = seen.relativeVelocity;
            contact.points = seen.points;
            contact.pointCount = seen.pointCount;
        }
        contact.thisCollider = self;
        contact.collider = other;
        contact.body = sideA ? e.bodyB : e.bodyA;
        if (!sideA) {
            contact.relativeVelocity = -contact.relativeVelocity;
            for (int p = 0; p < contact.pointCount; ++p) {
                ContactPoint& cp = contact.points[static_cast<size_t>(p)];
                cp.point = cp.point + cp.normal * cp.separation;  // onto a's surface
                cp.normal = -cp.normal;
            }
        }
    }
    // A target is the collider's object or an ancestor: it can only be freed
    // together with the collider, which nulls the event.
    const FrameMoment moment = trigger ? (begin ? FrameMoment::TriggerBegin : FrameMoment::TriggerEnd)
                                       : (begin ? FrameMoment::ContactBegin : FrameMoment::ContactEnd);
    auto deliverTo = [&](SceneObject& target) {
        // Asked first: it is on the object itself, its life flags are not.
        if (!target.MayTake(moment)) return;  // nobody there listens
        if (!target.IsAlive() || target.IsDestroyRequested() || !target.IsActiveInTree()) return;
        for (size_t i = 0; !gone() && i < target.Components().size(); ++i) {
            Component* comp = target.Components()[i].get();
            // A type without the callback would only run the empty one: asked
            // before the life flags, which are a line of their own.
            if (!HasFrameMoment(comp->Moments(), moment)) continue;
            if (!comp->IsAlive() || !comp->IsActiveAndEnabled()) continue;
            if (trigger) {
                if (begin)
                    runtime_.Invoke(*comp, "OnTriggerBegin", [&] { comp->OnTriggerBegin(*other); });
                else
                    runtime_.Invoke(*comp, "OnTriggerEnd", [&] { comp->OnTriggerEnd(*other); });
            } else {
                if (begin)
                    runtime_.Invoke(*comp, "OnContactBegin", [&] { comp->OnContactBegin(contact); });
                else
                    runtime_.Invoke(*comp, "OnContactEnd", [&] { comp->OnContactEnd(contact); });
            }
        }
    };
    SceneObject& owner = self->Owner();
    RigidBody* body = sideA ? events_[k].bodyA : events_[k].bodyB;
    const bool bodyHere = sideA ? events_[k].bodyHereA : events_[k].bodyHereB;
    // Found before any callback runs (one may take the body away).
    SceneObject* bodyOwner = body && !bodyHere ? &body->Owner() : nullptr;
    deliverTo(owner);
    if (bodyOwner && !gone()) deliverTo(*bodyOwner);
}

// The contact points and relative velocity of a manifold as seen from a.
void PhysicsWorld::ReadContact(const void* manifold, const Collider& a, Contact& contact) const {
    const auto* man = static_cast<const btPersistentManifold*>(manifold);
    // Bullet orders the two bodies its own way, while a is the collider with the smaller id, so
    // the sides may have to be exchanged.
    const bool swapped = man->getBody0() != a.object_.get();
    for (int p = 0; p < man->getNumContacts() && contact.pointCount < 4; ++p) {
        const btManifoldPoint& pt = man->getContactPoint(p);
        if (pt.getDistance() > kTouchDistance) continue;
        ContactPoint& cp = contact.points[static_cast<size_t>(contact.pointCount++)];
        // normalWorldOnB points from body1 toward body0.
        const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);
        cp.normal = swapped ? -normal : normal;
        cp.point = ToGlm(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        cp.separation = pt.getDistance();
    }
    auto velocity = [](const btCollisionObject* o) {
        // upcast gives null for a plain static object, which counts as standing still. Only linear
        // velocity is compared; spin adds nothing.
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0.0f);
    };
    const btCollisionObject* other = man->getBody0() == a.object_.get() ? man->getBody1() : man->getBody0();
    contact.relativeVelocity = velocity(other) - velocity(a.object_.get());
}

// ---- queries ------------------------------------------------------------

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layers(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Triggers are recognised by the no-response flag that Build puts on them.
        if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        return o->getUserPointer() != nullptr;
    }
    uint32_t layers;
    bool hitTriggers;
};

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to) : ClosestConvexResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The sweep starts inside the capsule's own body, which would otherwise block every move.
        // Triggers are left out next, as they do not stop anything.
        if (o == self) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0;
    }
    const btCollisionObject* self = nullptr;
    uint32_t layers = 0;
};

}  // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit) {
    return Raycast(origin, direction, hit, kInfinity, settings_.DefaultQueryLayers());
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance) {
    return Raycast(origin, direction, hit, maxDistance, settings_.DefaultQueryLayers());
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask) {
    const float len = glm::length(direction);
    // Written as negations so that a NaN length fails as well. hit is left untouched whenever the
    // result is false.
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    SyncTransforms();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBullet(origin), to = ToBullet(origin + dir * reach);
    RayFilter cb(from, to, layerMask, settings_.QueriesHitTriggers());
    bt_->world.rayTest(from, to, cb);
    // The moving trigger spheres, which Bullet does not hold: a ray starting
    // inside one does not hit it.
    Collider* sphere = nullptr;
    // Bullet reports a fraction of the ray: 0.25 of a reach of 40 is a distance of 10.
    float best = cb.hasHit() ? cb.m_closestHitFraction * reach : kInfinity;
    if (settings_.QueriesHitTriggers() && (layerMask & sensorLayers_) != 0)
        for (Collider* s : sensors_) {
            if ((GroupOf(*s) & layerMask) == 0) continue;
            const glm::vec3 oc = origin - s->worldCenter_;
            const float r = s->geometry_.radius;
            // Solves t² + 2bt + c = 0 for a direction of length 1. From 5 units before the centre
            // of a sphere of radius 1, b is -5, c is 24 and disc is 1, so the ray enters at t = 4.
            // c <= 0 means a start inside, b >= 0 a sphere not ahead.
            const float b = glm::dot(oc, dir), c = glm::dot(oc, oc) - r * r;
            const float disc = b * b - c;
            if (c <= 0.0f || b >= 0.0f || disc < 0.0f) continue;
            const float t = -b - std::sqrt(disc);
            // best starts at the Bullet hit, so a sphere is taken only when it is nearer than that
            // and than the spheres before it.
            if (t <= reach && t < best) {
                best = t;
                sphere = s;
            }
        }
    if (sphere) {
        hit.collider = Ref<Collider>(sphere);
        hit.point = origin + dir * best;
        hit.normal = glm::normalize(hit.point - sphere->worldCenter_);
        hit.distance = best;
        return true;
    }
    if (!cb.hasHit()) return false;
    hit.collider = Ref<Collider>(static_cast<Collider*>(cb.m_collisionObject->getUserPointer()));
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results) {
    return OverlapSphere(centre, radius, results, settings_.DefaultQueryLayers());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results,
                                uint32_t layerMask) {
    // A negative or NaN radius finds nothing, while radius 0 tests a single point.
    if (results.empty() || !(radius >= 0.0f)) return 0;
    SyncTransforms();
    // Cleared after the sync, whose callbacks may run a query that fills the same buffer.
    candidates_.clear();
    struct Collect : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return true;
            if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
            auto* c = static_cast<Collider*>(o->getUserPointer());
            if (!c) return true;
            // The broadphase compares bounds only, so the exact distance decides. It is 0 when the
            // centre lies inside the collider.
            const float d = glm::length(c->ClosestPoint(centre) - centre);
            if (d <= radius) out->push_back({d, c->id_, c});
            return true;
        }
        uint32_t layers = 0;
        bool hitTriggers = true;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        std::vector<Candidate>* out = nullptr;
    } collect;
    collect.layers = layerMask;
    collect.hitTriggers = settings_.QueriesHitTriggers();
    collect.centre = centre;
    collect.radius = radius;
    collect.out = &candidates_;
    const btVector3 r(radius, radius, radius);
    bt_->broadphase.aabbTest(ToBullet(centre) - r, ToBullet(centre) + r, collect);
    if (collect.hitTriggers && (layerMask & sensorLayers_) != 0)
        for (Collider* s : sensors_) {
            if ((GroupOf(*s) & layerMask) == 0) continue;
            const float d = std::max(0.0f, glm::length(s->worldCenter_ - centre) - s->geometry_.radius);
            if (d <= radius) candidates_.push_back({d, s->id_, s});
        }
    // Nearest first, with ties broken by id to give a fixed order. If five are found and results
    // has room for three, the three nearest are returned and the count is 3.
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& x, const Candidate& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.id < y.id;
    });
    const size_t n = std::min(candidates_.size(), results.size());
    for (size_t i = 0; i < n; ++i) results[i] = Ref<Collider>(candidates_[i].collider);
    return static_cast<int>(n);
}

bool PhysicsWorld::SweepCapsule(CharacterCapsule& capsule, const glm::vec3& from, const glm::vec3& to,
                                float& fraction, glm::vec3& normal) {
    if (!capsule.IsInWorld()) return false;
    const ColliderGeometry& g = capsule.geometry_;
    const float skin = capsule.SkinWidth();
    // The swept capsule is thinner by the skin, so one resting at skin distance does not begin in
    // contact: radius 0.5 and skin 0.01 sweep 0.49. The straight part keeps its length, so the
    // ends draw in by the same amount.
    const float radius = std::max(1e-3f, g.radius - skin);
    const btQuaternion rot = ToBullet(capsule.worldRotation_);
    const btTransform a(rot, ToBullet(from)), b(rot, ToBullet(to));
    SweepFilter cb(a.getOrigin(), b.getOrigin());
    cb.self = capsule.object_.get();
    cb.layers = settings_.CollisionMask(capsule.layer_);
    // The sweep shape lives on the stack: a move allocates nothing.
    auto sweep = [&](auto&& shape) { bt_->world.convexSweepTest(&shape, a, b, cb, 0.0f); };
    if (g.axis == 0)
        sweep(btCapsuleShapeX(radius, 2.0f * g.halfHeight));
    else if (g.axis == 2)
        sweep(btCapsuleShapeZ(radius, 2.0f * g.halfHeight));
    else
        sweep(btCapsuleShape(radius, 2.0f * g.halfHeight));
    // fraction and normal are written only on a hit, so the caller must not read them after false.
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    return true;
}

}  // namespace platform
