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

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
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
    // Copies every collider's node pose into the world now.
    void SyncTransforms();

    size_t ColliderCount() const { return colliders_.size(); }
    // Touching pairs after the last step (solid and trigger).
    size_t PairCount() const { return pairs_.size(); }
    void ForEachCollider(const std::function<void(Collider&)>& fn) const;

    // Engine internals (colliders, bodies, character capsules).
    void Add(Collider& c);
    void Remove(Collider& c);
    bool SweepCapsule(CharacterCapsule& capsule, const glm::vec3& from, const glm::vec3& to, float& fraction,
                      glm::vec3& normal);

private:
    struct Pair {
        uint64_t key;  // (smaller id << 32) | larger id
        Collider* a;
        Collider* b;
        bool trigger;
        // This step's manifold of the pair (touching scratch only).
        const void* manifold = nullptr;
    };
    struct Event {
        Pair pair;
        bool begin;
        Contact contact;  // as seen from a
    };
    struct Bullet;

    static bool Allowed(const Collider& a, const Collider& b);
    void Sync(Collider& c, bool inStep);
    void SyncAll(bool inStep);
    Contact ContactOf(const Pair& p) const;
    void Build(Collider& c);
    void SpreadBounds(Collider& c);
    void CollectTouching();
    void Dispatch(const Event& e);
    void DeliverPair(const Pair& p, bool begin, const Contact& fromA);
    void Deliver(Collider& self, Collider& other, bool trigger, bool begin, const Contact& contact);

    Runtime& runtime_;
    PhysicsSettings settings_;
    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    uint32_t nextId_ = 1;
    std::vector<Pair> pairs_;    // sorted by key
    std::vector<Pair> touching_; // scratch, this step
    std::vector<Event> events_;  // scratch
    struct Candidate {
        float distance;
        uint32_t id;
        Collider* collider;
    };
    std::vector<Candidate> candidates_;  // scratch of OverlapSphere
    bool dispatching_ = false;
};

}  // namespace platform
