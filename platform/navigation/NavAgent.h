#pragma once
// An agent walking on the navigation mesh. While enabled (on an active
// object) it is in the runtime's crowd and moves its node every frame,
// turning it toward its movement; a disabled agent is not in the crowd and
// leaves its node alone. Speeds are world units per second, angular speed
// degrees per second.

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
            .Field("baseOffset", &NavAgent::baseOffset_);
    }

    float Speed() const { return speed_; }
    void SetSpeed(float s);
    float AngularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float Acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float d) { stoppingDistance_ = d; }
    float Radius() const { return radius_; }
    void SetRadius(float r);
    float Height() const { return height_; }
    void SetHeight(float h);

    // True while the agent is in the crowd.
    bool IsOnNavMesh() const { return crowdIndex_ >= 0; }
    // Walks to the mesh point nearest to target. False when the agent is not
    // in the crowd or no mesh is near the target.
    bool SetDestination(const glm::vec3& target);
    const glm::vec3& Destination() const { return destination_; }
    // Forgets the destination; the agent slows to a stop.
    void ResetPath();
    // Places the agent (and its node) exactly at the mesh point nearest to p,
    // dropping its path. False when no mesh is near p.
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
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;

    NavigationWorld* world_ = nullptr;
    int crowdIndex_ = -1;
    int listIndex_ = -1;
    bool hasDestination_ = false;
    bool reportedOffMesh_ = false;
    glm::vec3 destination_{0.0f};
};

}  // namespace platform
