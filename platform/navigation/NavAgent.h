#pragma once
// An agent walking on the navigation mesh. While enabled (on an active
// object) it is in the runtime's crowd and moves its node every frame,
// turning it toward its movement; a disabled agent is not in the crowd and
// leaves its node alone. Speeds are world units per second, angular speed
// degrees per second.
//
// Anything else may move the node too (a drag, a push, a script placing
// it): the agent then continues from the node's new spot with its path,
// destination and velocity, as if it had walked there.
//
// Fields read from files outside their range are clamped into it with a
// warning when the agent joins the crowd; the setters refuse them.

#include <span>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/TypeBuilder.h"
#include "platform/navigation/NavPath.h"

namespace platform {

class NavigationWorld;

class NavAgent : public Component {
public:
    static void Describe(TypeBuilder<NavAgent>& t) {
        t.Field("speed", &NavAgent::speed_)
            .Field("angularSpeed", &NavAgent::angularSpeed_)
            .Field("acceleration", &NavAgent::acceleration_)
            .Field("stoppingDistance", &NavAgent::stoppingDistance_)
            .Field("radius", &NavAgent::radius_)
            .Field("height", &NavAgent::height_)
            .Field("baseOffset", &NavAgent::baseOffset_)
            .Field("avoidance", &NavAgent::avoidance_)
            .Field("avoidanceQuality", &NavAgent::avoidanceQuality_)
            .Field("separationWeight", &NavAgent::separationWeight_);
    }

    // Highest avoidance quality (the default).
    static constexpr int kMaxAvoidanceQuality = 3;

    float Speed() const { return speed_; }
    void SetSpeed(float s);
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond);
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d);
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);
    float BaseOffset() const { return baseOffset_; }
    // Steering around other agents. Off, the agent heads straight for its
    // goal and only the crowd's collision push keeps agents apart, so two
    // agents walking at each other meet head-on.
    bool Avoidance() const { return avoidance_; }
    void SetAvoidance(bool on);
    // 0 (cheapest) .. kMaxAvoidanceQuality: how many velocities avoidance tries.
    int AvoidanceQuality() const { return avoidanceQuality_; }
    void SetAvoidanceQuality(int quality);
    // Steering away from neighbours closer than the agent's avoidance range;
    // 0 (the default) turns it off. It keeps a group spread but also keeps
    // it from settling on one spot.
    float SeparationWeight() const { return separationWeight_; }
    void SetSeparationWeight(float w);

    // True while the agent is in the crowd.
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    // Walks to the mesh point nearest to target. False when the agent is not
    // in the crowd or no mesh is near the target.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return destination_; }
    // Forgets the destination; the agent slows to a stop.
    void ResetPath();
    // Places the agent (and its node) exactly at the mesh point nearest to p,
    // dropping its path and velocity. False when no mesh is near p.
    bool Warp(const glm::vec3& p);
    // Path from the agent (or, when not in the crowd, its node) to target.
    bool CalculatePath(const glm::vec3& target, NavPath& path) const;
    // Nearest boundary edge of the mesh around the agent's position.
    bool FindClosestEdge(NavEdgeHit& hit) const;
    bool HasPath() const;
    bool PathPending() const;
    // Along the path to the destination (world units); 0 without a path.
    float RemainingDistance() const;
    glm::vec3 Velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    struct FieldRange {
        const char* field;  // as in files
        const char* what;   // as in setter errors
        float NavAgent::*value;
        float min, max;
    };
    static std::span<const FieldRange> Ranges();
    void SetChecked(float NavAgent::*member, float v);
    // Brings file-set fields into range, warning once per field.
    void ClampFields();

    float speed_ = 3.5f;              // [Limit: 0..1000]
    float angularSpeed_ = 120.0f;     // [Limit: 0..100000]
    float acceleration_ = 8.0f;       // [Limit: 0..10000]
    float stoppingDistance_ = 0.0f;   // world units [Limit: 0..1000]
    float radius_ = 0.5f;             // world units [Limit: 0..50]; the crowd uses at least 0.05
    float height_ = 2.0f;             // world units [Limit: 0.01..100]
    float baseOffset_ = 0.0f;         // node height above the mesh, world units [Limit: -1000..1000]
    bool avoidance_ = true;
    int avoidanceQuality_ = kMaxAvoidanceQuality;  // [Limit: 0..kMaxAvoidanceQuality]
    float separationWeight_ = 0.0f;   // [Limit: 0..100]

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    int listIndex_ = -1;
    bool hasDestination_ = false;
    bool reportedOffMesh_ = false;
    glm::vec3 destination_{0.0f};
};

}  // namespace platform
