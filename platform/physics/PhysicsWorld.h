#pragma once
// The physics world of a runtime, on Bullet:
//   auto& physics = GetRuntime().GetSubsystem<PhysicsWorld>();
//   RaycastHit hit;
//   if (physics.Raycast(origin, direction, hit, 300.0f, mask)) ... hit.collider ...
//
// Each fixed step (after the behaviours' physics-step moments) it copies the
// poses of moved nodes into the world, simulates, writes dynamic bodies back
// to their nodes, then calls contact and trigger begin/end on the behaviours
// of both objects. Queries first copy the current node poses in, so they see
// objects where scripts put them this frame.
//
// Cost follows change: colliders hear their nodes change (SceneNode::Watcher)
// and wait in a list until the next sync, so a sync, query or character move
// costs what moved since the last one, not the size of the world. Touching
// pairs live in a keyed table with a list per collider, so finding begins and
// ends costs the pairs Bullet reports, and removing a collider costs its own
// pairs. Steady state (pairs coming and going at a steady count) allocates
// nothing.
//
// Moving trigger spheres (a finder volume around a walking character) stay
// out of Bullet: each step they look up the colliders near them in a grid
// over the ground plane and test them exactly. A crowd of them would otherwise
// make Bullet find, filter and keep manifolds for every neighbour each step.
// They pair, trigger and answer queries as any other collider does; their
// pairs are found through each sphere's list of partners, not the keyed table.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/KeptAllocator.h"
#include "platform/core/Prefetch.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PairIndex.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

class Runtime;
class CharacterCapsule;

struct RaycastHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};   // world
    glm::vec3 normal{0.0f};  // unit, of the surface hit
    float distance = 0.0f;   // world units from the origin
};

class PhysicsWorld : public Subsystem {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int Order() const override { return -100; }
    void OnPhysicsStep(float fixedDeltaTime) override;

    // After changing layers or gravity here, call ApplySettings.
    PhysicsSettings& Settings() { return settings_; }
    const PhysicsSettings& Settings() const { return settings_; }
    // Applies changed gravity and layer settings to the world (colliders
    // re-enter it, so their touching pairs end and begin again).
    void ApplySettings();
    // Loads settings from a file and applies them.
    void LoadSettings(const std::string& path);

    // ---- queries (nothing is allocated per call) ----------------------
    // Nearest hit along the ray within maxDistance (world units) on the
    // layers of layerMask; direction need not be unit length.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask);
    // Colliders overlapping the sphere, nearest surface first (ties in the
    // order the colliders entered the world), written to results; returns
    // how many were written (at most results.size()). Slots past the count
    // are left as they were.
    int OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results);
    int OverlapSphere(const glm::vec3& centre, float radius, std::span<Ref<Collider>> results, uint32_t layerMask);
    // Copies the node poses that changed since the last sync into the world.
    void SyncTransforms();

    size_t ColliderCount() const { return colliders_.size(); }
    // Touching pairs after the last step (solid and trigger).
    size_t PairCount() const { return pairCount_; }
    // Moving trigger spheres, kept out of Bullet (see above).
    size_t SensorCount() const { return sensors_.size(); }
    // Colliders waiting to be synced (moved, rescaled or re-layered nodes).
    size_t PendingSyncCount() const { return dirty_.size() - dirtyHead_; }
    void ForEachCollider(const std::function<void(Collider&)>& fn) const;

    // Engine internals (colliders, bodies, character capsules).
    void Add(Collider& c);
    void Remove(Collider& c);
    // The collider's node changed: sync it before the next query or step.
    void MarkMoved(Collider& c);
    // A collider named by undelivered events is being freed.
    void Forget(Collider& c);
    // Frees the Bullet object a disabled static collider kept here.
    void DropParked(Collider& c);
    // Disabled static colliders whose Bullet objects wait here.
    size_t ParkedCount() const { return parked_.size(); }
    bool SweepCapsule(CharacterCapsule& capsule, const glm::vec3& from, const glm::vec3& to, float& fraction,
                      glm::vec3& normal);

private:
    // A touching pair; a has the smaller id. Each record sits in two lists,
    // one per collider (side 0 is a's, side 1 is b's). A link names a record
    // and the side its list runs through (Link), so that taking a record out
    // only writes to its neighbours: it never waits to read which side of
    // them is the collider's. A record fills one cache line of its own: a
    // collider leaving a melee walks a hundred of them, one wait each,
    // where most would otherwise straddle two lines.
    struct alignas(kCacheLineBytes) PairRecord {
        uint64_t key = 0;  // (a's id << 32) | b's id
        Collider* a = nullptr;  // null while the slot is free
        Collider* b = nullptr;
        bool trigger = false;
        bool announced = false;  // its begin has been delivered (or is being)
        // A moving trigger sphere's pair with a collider Bullet holds: kept
        // in the sphere's list of partners, not by stamp.
        bool sensed = false;
        // In pairIndex_: the pairs Bullet reports, which a step finds by
        // key. A sphere's are found through its list and stay out of it.
        bool indexed = false;
        uint32_t stamp = 0;      // last step it was seen touching
        int32_t stampedAt = -1;  // in stamped_ (the pairs ended by stamp), or -1
        int32_t next[2] = {-1, -1};  // links, -1: none
        int32_t prev[2] = {-1, -1};
        uint64_t born = 0;  // when it began, in the world's count of pairs
    };
    static_assert(sizeof(PairRecord) == kCacheLineBytes);
    static int32_t Link(int32_t slot, int side) { return slot * 2 + side; }
    static int32_t LinkSlot(int32_t link) { return link >> 1; }
    static int LinkSide(int32_t link) { return link & 1; }
    // Which of a collider's lists a pair's record is in. A moving trigger
    // sphere keeps one list: its own list of partners brings the records in
    // when it leaves, and then that one list already runs newest first.
    static int ListOf(const Collider& c, int32_t slot) {
        return c.sensorIndex_ >= 0 ? 0 : slot & (Collider::kPairLists - 1);
    }
    struct Event {
        uint64_t key;
        int32_t slot;  // the pair's record when queued (keys are never reused)
        // Nulled when a collider is freed before the event is delivered.
        Collider* a;
        Collider* b;
        RigidBody* bodyA;  // bodies the colliders moved with when the event arose
        RigidBody* bodyB;
        bool bodyHereA;  // on the collider's own object: its callbacks go there only
        bool bodyHereB;
        bool trigger;
        bool begin;
        // A contact's begin: its points and velocity as seen from a, in
        // contacts_; -1 for none (ends, and all trigger events). Kept apart
        // so that the events a melee's deaths and steps queue stay small.
        int32_t contact = -1;
    };
    struct Bullet;

    static bool Allowed(const Collider& a, const Collider& b);
    static bool IsSensor(const Collider& c);
    uint32_t GroupOf(const Collider& c) const { return 1u << (c.layer_ & 31); }
    uint32_t MaskOf(const Collider& c) const { return settings_.CollisionMask(c.layer_); }
    void AddSensor(Collider& c);
    void RemoveSensor(Collider& c);
    // Pairs of the moving trigger spheres touching this step.
    void SenseTriggers();
    struct SensorGrid {
        float cell = 0.0f;     // width of a cell
        uint32_t present = 0;  // layers with colliders in the grid
        float widest = 0.0f;   // of those, across the ground plane
    };
    SensorGrid BuildSensorGrid(uint32_t wantedLayers, float cell);
    void FindPartners(const Collider& sensor, const SensorGrid& grid);
    static bool Reaches(const Collider& c, const glm::vec3& centre, float reach);
    size_t GridSlot(uint64_t key, uint32_t layer) const;
    // x and y touch this step: keep their pair (or begin it).
    void Touching(Collider& x, Collider& y, const void* manifold);
    // Begins and ends the sphere's sensed pairs from this step's partners.
    void MergeSensed(Collider& sensor);
    void Sync(Collider& c, bool inStep);
    void SyncMoved(bool inStep);
    void ReadContact(const void* manifold, const Collider& a, Contact& contact) const;
    void Build(Collider& c);
    // Static colliders (no body, not moving trigger spheres) leave Bullet's
    // world only when freed: disabled, their proxy matches nothing and
    // their pairs are dropped; enabled again with the same shape, they are
    // matched again, without a new object, shape or proxy.
    static bool Parks(const Collider& c);
    void Park(Collider& c);
    void LeaveParked(Collider& c);
    // Takes up the kept object when it still fits; false when not.
    bool Unpark(Collider& c, const ColliderGeometry& keptGeometry, int group, int mask);
    void SpreadBounds(Collider& c);
    void CollectTouching();
    // Asks ahead for what ending the pair reads and relinks on the partner's
    // side (0: a's, 1: b's): the partner, and its neighbouring records there.
    // Addresses only. Always inlined, as a call that only prefetches is
    // dropped (Prefetch.h).
    [[gnu::always_inline]] void PrefetchPartnerSide(const PairRecord& p, int side) const {
        const Collider* partner = side == 0 ? p.a : p.b;
        __builtin_prefetch(&partner->callbacksMuted_);
        __builtin_prefetch(&partner->firstPair_[0]);
        if (p.prev[side] >= 0) __builtin_prefetch(&pairs_[static_cast<size_t>(LinkSlot(p.prev[side]))]);
        if (p.next[side] >= 0) __builtin_prefetch(&pairs_[static_cast<size_t>(LinkSlot(p.next[side]))]);
    }
    // Ends the pairs of a collider that is leaving, other than a moving
    // trigger sphere; queues the ends that are heard.
    void EndPairsOfLeaving(Collider& c, bool selfHears);
    // Whether the end of a pair with a leaving collider c is heard: its
    // begin was, and c's side hears (selfHears) or the partner is unmuted.
    static bool EndHeard(const PairRecord& p, const Collider& c, bool selfHears) {
        return p.announced && (selfHears || !(p.a == &c ? p.b : p.a)->callbacksMuted_);
    }
    int32_t NewPair(uint64_t key, Collider& a, Collider& b, bool sensed);
    // A pair still on a sphere's list (its partner leaving) leaves its entry
    // there, to be dropped at the sphere's next pass (see kGoneMark).
    void ReleasePair(int32_t slot);
    // A stale entry of a sphere's list, whose partner left, is dropped.
    void DropGone(uint32_t markSlot);
    void QueueEvent(const PairRecord& p, bool begin);
    void DeliverEvents(size_t from);
    void DeliverEvent(size_t k);
    void DeliverSide(size_t k, bool sideA);

    Runtime& runtime_;
    PhysicsSettings settings_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> dynamics_;  // colliders that carry a dynamic body
    std::vector<Collider*> sensors_;   // moving trigger spheres
    std::vector<Collider*> parked_;    // disabled static colliders
    // Per sphere (same index): its sensed pairs, by the partner's mark slot.
    struct Sensed {
        uint32_t partner;  // Collider::markSlot_
        int32_t slot;      // the pair's record
    };
    // Each sphere's list from kept blocks: a list that grows in the melee
    // takes the room another gave back.
    std::vector<KeptVector<Sensed>> sensed_;
    size_t sensedRoom_ = 64;  // the room a sphere's list starts with or grows to
    // Scratch of the spheres' step: this step's partners of one sphere, and
    // those of them that are new, by id.
    std::vector<std::pair<uint32_t, Collider*>> touchingNow_;  // (mark slot, collider)
    std::vector<std::pair<uint32_t, Collider*>> newPartners_;  // (id, collider)
    // Per mark slot: the last sphere that found the collider there this step
    // (a stamp), which tells a sphere's partners found again from new ones
    // without sorting either.
    std::vector<uint32_t> marks_;
    std::vector<uint32_t> freeMarkSlots_;
    // A collider that leaves the world while spheres list it is not looked
    // for in their lists (long ones, in a melee): its mark slot reads
    // kGoneMark, which no stamp equals, and each list drops its entry at
    // its next merge or when it goes. The slot is free again once all
    // those entries are gone; this counts them per slot.
    static constexpr uint32_t kGoneMark = 1;  // stamps are 2 and up
    std::vector<uint32_t> goneEntries_;
    uint32_t markStamp_ = 0;
    int sensorsOnLayer_[32] = {};
    uint32_t sensorLayers_ = 0;        // layers with at least one of them
    // Scratch of SenseTriggers: the colliders the spheres may meet, by cell.
    struct GridCell {
        uint64_t key = 0;  // cell coordinates across the ground plane
        uint32_t layer = 0;
        uint32_t start = 0;
        uint32_t count = 0;  // 0: a free slot
        uint32_t fill = 0;
    };
    struct GridItem {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        glm::vec3 axis{0.0f};  // a capsule's, in the world
        float halfHeight = 0.0f;
        uint32_t layer = 0;
        uint32_t mask = 0;
        uint32_t markSlot = 0;
        const RigidBody* body = nullptr;
        Collider* collider = nullptr;
        bool box = false;  // tested through the collider
    };
    std::vector<GridCell> grid_;  // open addressing, a power of two long
    std::vector<GridItem> gridItems_;
    std::vector<GridItem> partners_;
    std::vector<uint32_t> partnerSlot_;
    std::vector<Collider*> wide_;
    uint32_t nextId_ = 1;
    std::vector<PairRecord> pairs_;  // slots
    std::vector<int32_t> freePairs_;
    uint64_t pairsBorn_ = 0;
    // Scratch of Remove: the leaving collider's pairs, and those of them
    // whose ends must keep their order (when each began, the slot, and
    // whether the end is heard).
    struct OrderedEnd {
        uint64_t born;
        int32_t slot;
        bool heard;
    };
    std::vector<int32_t> leaving_;
    std::vector<OrderedEnd> leavingInOrder_;
    // The slots of the pairs that end when a step does not see them (all but
    // the spheres' pairs, which their lists end), so that the end of a step
    // looks at these alone.
    std::vector<int32_t> stamped_;
    PairIndex pairIndex_;
    size_t pairCount_ = 0;  // touching pairs, indexed or not
    uint32_t stamp_ = 0;
    // Colliders to sync, in the order they changed; removed ones are nulled.
    std::vector<Collider*> dirty_;
    size_t dirtyHead_ = 0;
    // Events being delivered; callbacks that end pairs append and deliver
    // their own past the end of the outer range.
    std::vector<Event> events_;
    // The points of the contacts' begins among them, in the order queued.
    std::vector<Contact> contacts_;
    struct Candidate {
        float distance;
        uint32_t id;
        Collider* collider;
    };
    std::vector<Candidate> candidates_;  // scratch of OverlapSphere
};

}  // namespace platform
