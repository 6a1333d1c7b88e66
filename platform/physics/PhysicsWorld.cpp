#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace {

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 Glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat Glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Touching means the manifold reports (near) zero separation; Bullet keeps
// points a little beyond contact, which must not count.
constexpr float kTouchDistance = 1e-3f;
// Rays of unlimited length stop here (world units).
constexpr float kLongestRay = 1e5f;

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g) {
    switch (g.shape) {
        case ColliderShape::Box: {
            auto s = std::make_unique<btBoxShape>(Bt(g.halfExtents));
            // Keep thin boxes from being rounded off by the default margin.
            const float minHalf = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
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
        world.setForceUpdateAllAabbs(false);
    }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    Filter filter;
};

bool PhysicsWorld::Allowed(const Collider& a, const Collider& b) { return !(a.body_ && a.body_ == b.body_); }

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), bt_(std::make_unique<Bullet>()) {
    const std::string& root = runtime.Options().assetRoot;
    if (!root.empty()) {
        const std::filesystem::path file = std::filesystem::path(root) / "settings" / "Physics.json";
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) settings_.LoadFile(file.string());
    }
    ApplySettings();
    candidates_.reserve(256);
    touching_.reserve(256);
    events_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    // Colliders normally leave with their objects; detach any left over.
    for (Collider* c : colliders_) {
        bt_->world.removeCollisionObject(c->object_.get());
        if (c->dynamic_ && c->body_) c->body_->bullet_ = nullptr;
        c->object_.reset();
        c->shape_.reset();
        c->world_ = nullptr;
        c->index_ = -1;
    }
}

void PhysicsWorld::ApplySettings() {
    bt_->world.setGravity(Bt(settings_.Gravity()));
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
            static_cast<btRigidBody*>(c->object_.get())->setGravity(Bt(settings_.Gravity()));
}

void PhysicsWorld::LoadSettings(const std::string& path) {
    settings_.LoadFile(path);
    ApplySettings();
}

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
    Build(c);
}

void PhysicsWorld::Build(Collider& c) {
    SceneNode& node = c.Owner().Node();
    c.layer_ = c.Owner().Layer();
    c.geometry_ = c.Geometry(node.WorldScale());
    c.shape_ = MakeShape(c.geometry_);
    c.body_ = c.AttachedBody();
    c.dynamic_ = c.body_ && !c.body_->IsKinematic() && &c.body_->Owner() == &c.Owner() && !c.body_->bullet_;
    c.moving_ = c.body_ || c.MovesWithoutBody();

    const glm::mat4& m = node.WorldMatrix();
    c.lastMatrix_ = m;
    c.worldCenter_ = glm::vec3(m * glm::vec4(c.center_, 1.0f));
    c.worldRotation_ = node.Rotation();
    btTransform t(Bt(c.worldRotation_), Bt(c.worldCenter_));

    const int group = static_cast<int>(1u << (c.layer_ & 31));
    const int mask = static_cast<int>(settings_.CollisionMask(c.layer_));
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
        b.ApplySettings();
        b.bullet_->setLinearVelocity(Bt(b.pendingVelocity_));
        b.bullet_->setAngularVelocity(Bt(b.pendingAngular_));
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

// Bodies created at one spot have identical bounds, which turn the
// broadphase tree into a list (each add then walks all earlier ones).
// Widening each body's bounds by its own amount under a millimetre keeps
// the tree balanced; the bounds still contain the shape.
void PhysicsWorld::SpreadBounds(Collider& c) {
    btCollisionObject* o = c.object_.get();
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
    const btScalar threshold = gContactBreakingThreshold;
    uint64_t h = (uint64_t(c.id_) + 1) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    auto jitter = [&](int shift) { return threshold + btScalar((h >> shift) & 1023u) * btScalar(1e-6); };
    lo -= btVector3(jitter(0), jitter(10), jitter(20));
    hi += btVector3(jitter(30), jitter(40), jitter(50));
    bt_->broadphase.setAabb(o->getBroadphaseHandle(), lo, hi, &bt_->dispatcher);
}

void PhysicsWorld::Remove(Collider& c) {
    if (c.world_ != this) return;
    // End the collider's pairs first, then deliver: callbacks may add or
    // remove colliders again.
    std::vector<Pair> ended;
    for (size_t i = 0; i < pairs_.size();) {
        if (pairs_[i].a == &c || pairs_[i].b == &c) {
            ended.push_back(pairs_[i]);
            pairs_.erase(pairs_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    bt_->world.removeCollisionObject(c.object_.get());
    if (c.dynamic_ && c.body_) {
        auto* rb = static_cast<btRigidBody*>(c.object_.get());
        c.body_->pendingVelocity_ = Glm(rb->getLinearVelocity());
        c.body_->pendingAngular_ = Glm(rb->getAngularVelocity());
        c.body_->bullet_ = nullptr;
    }
    c.object_.reset();
    c.shape_.reset();
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c.index_)] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
    c.world_ = nullptr;
    c.body_ = nullptr;
    c.dynamic_ = false;

    // Pairs with a collider being removed cannot be read back later, so they
    // end now, from inside the disable.
    for (const Pair& p : ended) {
        Contact contact;
        contact.thisCollider = p.a;
        contact.collider = p.b;
        DeliverPair(p, false, contact);
    }
}

// ---- pose sync ----------------------------------------------------------

void PhysicsWorld::Sync(Collider& c, bool inStep) {
    SceneNode& node = c.Owner().Node();
    if (c.Owner().Layer() != c.layer_) {
        // A new layer changes who pairs with whom: re-enter the world.
        Remove(c);
        Add(c);
        return;
    }
    const glm::mat4& m = node.WorldMatrix();
    if (std::memcmp(&m, &c.lastMatrix_, sizeof(glm::mat4)) == 0) return;
    c.lastMatrix_ = m;
    const ColliderGeometry g = c.Geometry(node.WorldScale());
    if (!(g == c.geometry_)) {
        // Rescaled: swap the shape in place; pairs come back within the step.
        c.geometry_ = g;
        auto shape = MakeShape(g);
        c.object_->setCollisionShape(shape.get());
        if (c.dynamic_) {
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(c.body_->Mass(), inertia);
            static_cast<btRigidBody*>(c.object_.get())->setMassProps(c.body_->Mass(), inertia);
        }
        c.shape_ = std::move(shape);
        bt_->world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(c.object_->getBroadphaseHandle(),
                                                                                   &bt_->dispatcher);
    }
    c.worldCenter_ = glm::vec3(m * glm::vec4(c.center_, 1.0f));
    c.worldRotation_ = node.Rotation();
    const btTransform t(Bt(c.worldRotation_), Bt(c.worldCenter_));
    btCollisionObject* o = c.object_.get();
    o->setWorldTransform(t);
    if (c.dynamic_) {
        // The node was moved by a script: teleport.
        o->setInterpolationWorldTransform(t);
        o->activate(true);
    }
    // Inside a step the world refreshes the bounds of moving bodies itself.
    if (!inStep || !c.moving_) bt_->world.updateSingleAabb(o);
}

void PhysicsWorld::SyncAll(bool inStep) {
    for (size_t i = 0; i < colliders_.size();) {
        Collider* c = colliders_[i];
        Sync(*c, inStep);
        // A layer change re-enters the collider, moving another into this slot.
        if (i < colliders_.size() && colliders_[i] != c) continue;
        ++i;
    }
}

void PhysicsWorld::SyncTransforms() { SyncAll(false); }

// ---- step ---------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep(float dt) {
    SyncAll(true);
    bt_->world.stepSimulation(dt, 0);

    // Dynamic bodies move their nodes.
    for (Collider* c : colliders_) {
        if (!c->dynamic_) continue;
        const btTransform& t = c->object_->getWorldTransform();
        const glm::quat r = Glm(t.getRotation());
        const glm::vec3 centre = Glm(t.getOrigin());
        SceneNode& node = c->Owner().Node();
        const glm::vec3 offset = r * (c->center_ * node.WorldScale());
        node.SetPositionAndRotation(centre - offset, r);
        c->lastMatrix_ = node.WorldMatrix();
        c->worldCenter_ = centre;
        c->worldRotation_ = r;
    }

    CollectTouching();

    // Compare with the previous step: ends, then begins, in key order.
    events_.clear();
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < pairs_.size() && pairs_[i].key < touching_[j].key)) {
            Event e{pairs_[i], false, {}};
            e.contact.thisCollider = pairs_[i].a;
            e.contact.collider = pairs_[i].b;
            events_.push_back(e);
            ++i;
        } else if (i == pairs_.size() || touching_[j].key < pairs_[i].key) {
            events_.push_back(Event{touching_[j], true, ContactOf(touching_[j])});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    pairs_.swap(touching_);
    if (events_.empty()) return;
    std::stable_partition(events_.begin(), events_.end(), [](const Event& e) { return !e.begin; });

    // Callbacks may disable colliders (which ends their pairs at once) or
    // load a scene; re-check each event against the live pair set.
    std::vector<Event> events;
    events.swap(events_);
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> refs;
    refs.reserve(events.size());
    for (const Event& e : events) refs.emplace_back(Ref<Collider>(e.pair.a), Ref<Collider>(e.pair.b));
    for (size_t k = 0; k < events.size(); ++k) {
        if (!refs[k].first || !refs[k].second) continue;
        const Event& e = events[k];
        if (e.begin) {
            auto it = std::lower_bound(pairs_.begin(), pairs_.end(), e.pair.key,
                                       [](const Pair& p, uint64_t key) { return p.key < key; });
            if (it == pairs_.end() || it->key != e.pair.key || it->a != e.pair.a || it->b != e.pair.b) continue;
        }
        DeliverPair(e.pair, e.begin, e.contact);
    }
    events.clear();
    if (events_.capacity() < events.capacity()) events_.swap(events);
}

void PhysicsWorld::CollectTouching() {
    touching_.clear();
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
        if (!touching) continue;
        Collider* a = c0->id_ < c1->id_ ? c0 : c1;
        Collider* b = a == c0 ? c1 : c0;
        touching_.push_back({(uint64_t(a->id_) << 32) | b->id_, a, b, a->isTrigger_ || b->isTrigger_, man});
    }
    std::sort(touching_.begin(), touching_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    touching_.erase(std::unique(touching_.begin(), touching_.end(),
                                [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    touching_.end());
}

// The pair's contact as seen from a, read from this step's manifold.
Contact PhysicsWorld::ContactOf(const Pair& pair) const {
    Contact contact;
    contact.thisCollider = pair.a;
    contact.collider = pair.b;
    const auto* man = static_cast<const btPersistentManifold*>(pair.manifold);
    if (!man) return contact;
    const bool swapped = man->getBody0() != pair.a->object_.get();
    for (int p = 0; p < man->getNumContacts() && contact.pointCount < 4; ++p) {
        const btManifoldPoint& pt = man->getContactPoint(p);
        if (pt.getDistance() > kTouchDistance) continue;
        ContactPoint& cp = contact.points[static_cast<size_t>(contact.pointCount++)];
        // normalWorldOnB points from body1 toward body0.
        const glm::vec3 normal = Glm(pt.m_normalWorldOnB);
        cp.normal = swapped ? -normal : normal;
        cp.point = Glm(swapped ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
        cp.separation = pt.getDistance();
    }
    auto velocity = [](const btCollisionObject* o) {
        const btRigidBody* rb = btRigidBody::upcast(o);
        return rb ? Glm(rb->getLinearVelocity()) : glm::vec3(0.0f);
    };
    contact.relativeVelocity = velocity(pair.b->object_.get()) - velocity(pair.a->object_.get());
    return contact;
}

void PhysicsWorld::DeliverPair(const Pair& p, bool begin, const Contact& fromA) {
    Ref<Collider> a(p.a), b(p.b);
    if (!a || !b) return;
    Deliver(*p.a, *p.b, p.trigger, begin, fromA);
    if (!a || !b) return;
    Contact fromB = fromA;
    fromB.thisCollider = p.b;
    fromB.collider = p.a;
    fromB.relativeVelocity = -fromA.relativeVelocity;
    for (int k = 0; k < fromB.pointCount; ++k) {
        ContactPoint& cp = fromB.points[static_cast<size_t>(k)];
        cp.point = cp.point + cp.normal * cp.separation;  // onto a's surface
        cp.normal = -cp.normal;
    }
    Deliver(*p.b, *p.a, p.trigger, begin, fromB);
}

void PhysicsWorld::Deliver(Collider& self, Collider& other, bool trigger, bool begin, const Contact& contact) {
    Contact c = contact;
    c.body = other.AttachedBody();
    Ref<Collider> otherRef(&other);
    auto deliverTo = [&](SceneObject& target) {
        if (!target.IsAlive() || target.IsDestroyRequested() || !target.IsActiveInTree()) return;
        Ref<SceneObject> targetRef(&target);
        for (size_t i = 0; i < target.Components().size(); ++i) {
            if (!targetRef || !otherRef) return;
            Component* comp = target.Components()[i].get();
            if (!comp->IsAlive() || !comp->IsActiveAndEnabled()) continue;
            if (trigger) {
                if (begin)
                    runtime_.Invoke(*comp, "OnTriggerBegin", [&] { comp->OnTriggerBegin(other); });
                else
                    runtime_.Invoke(*comp, "OnTriggerEnd", [&] { comp->OnTriggerEnd(other); });
            } else {
                if (begin)
                    runtime_.Invoke(*comp, "OnContactBegin", [&] { comp->OnContactBegin(c); });
                else
                    runtime_.Invoke(*comp, "OnContactEnd", [&] { comp->OnContactEnd(c); });
            }
        }
    };
    Ref<Collider> selfRef(&self);
    RigidBody* body = self.AttachedBody();
    SceneObject* bodyOwner = body ? &body->Owner() : nullptr;
    deliverTo(self.Owner());
    if (bodyOwner && selfRef && bodyOwner != &self.Owner()) deliverTo(*bodyOwner);
}

// ---- queries ------------------------------------------------------------

namespace {

struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layers(mask), hitTriggers(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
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
    if (!(len > 0.0f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
    SyncTransforms();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
    RayFilter cb(from, to, layerMask, settings_.QueriesHitTriggers());
    bt_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = Ref<Collider>(static_cast<Collider*>(cb.m_collisionObject->getUserPointer()));
    hit.point = Glm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results) {
    return OverlapSphere(centre, radius, results, settings_.DefaultQueryLayers());
}

int PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results,
                                uint32_t layerMask) {
    if (results.empty() || !(radius >= 0.0f)) return 0;
    SyncTransforms();
    candidates_.clear();
    struct Collect : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & layers) == 0) return true;
            if (!hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return true;
            auto* c = static_cast<Collider*>(o->getUserPointer());
            if (!c) return true;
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
    bt_->broadphase.aabbTest(Bt(centre) - r, Bt(centre) + r, collect);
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
    const float radius = std::max(1e-3f, g.radius - skin);
    std::unique_ptr<btConvexShape> shape;
    if (g.axis == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius, 2.0f * g.halfHeight);
    else if (g.axis == 2)
        shape = std::make_unique<btCapsuleShapeZ>(radius, 2.0f * g.halfHeight);
    else
        shape = std::make_unique<btCapsuleShape>(radius, 2.0f * g.halfHeight);
    const btQuaternion rot = Bt(capsule.worldRotation_);
    const btTransform a(rot, Bt(from)), b(rot, Bt(to));
    SweepFilter cb(a.getOrigin(), b.getOrigin());
    cb.self = capsule.object_.get();
    cb.layers = settings_.CollisionMask(capsule.layer_);
    bt_->world.convexSweepTest(shape.get(), a, b, cb, 0.0f);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = glm::normalize(Glm(cb.m_hitNormalWorld));
    return true;
}

}  // namespace platform
