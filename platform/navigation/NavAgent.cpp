/*
 * Holds an agent's tunable values and forwards everything about movement to the NavigationWorld it
 * has joined. OnEnable clamps the values and adds the agent to that world, which sets world_; from
 * then on a setter stores its value and pushes it to the crowd. While world_ is null the setters
 * only store, but Warp, CalculatePath and FindClosestEdge fetch the runtime's world and work from
 * the node. One range table serves both the throwing setters and the clamping on enable.
 */
#include "platform/navigation/NavAgent.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

namespace {
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::span<const NavAgent::FieldRange> NavAgent::Ranges() {
    // The member pointer is also the key SetChecked searches by. baseOffset has no setter here, so
    // its row serves ClampFields alone.
    static const FieldRange ranges[] = {
        {"speed", "Speed", &NavAgent::speed_, 0.0f, 1000.0f},
        {"angularSpeed", "Angular speed", &NavAgent::angularSpeed_, 0.0f, 100000.0f},
        {"acceleration", "Acceleration", &NavAgent::acceleration_, 0.0f, 10000.0f},
        {"stoppingDistance", "Stopping distance", &NavAgent::stoppingDistance_, 0.0f, 1000.0f},
        {"radius", "Radius", &NavAgent::radius_, 0.0f, 50.0f},
        {"height", "Height", &NavAgent::height_, 0.01f, 100.0f},
        {"baseOffset", "Base offset", &NavAgent::baseOffset_, -1000.0f, 1000.0f},
        {"separationWeight", "Separation weight", &NavAgent::separationWeight_, 0.0f, 100.0f},
    };
    return ranges;
}

void NavAgent::SetChecked(float NavAgent::*member, float v) {
    for (const FieldRange& r : Ranges()) {
        if (r.value != member) continue;
        // Written as a negated test so that NaN, which fails both comparisons, is refused too. A
        // speed of 1000 passes; 1000.5 throws before anything is stored.
        if (!(v >= r.min && v <= r.max))
            throw ArgumentOutOfRangeException(std::string(r.what) + " must be between " + Number(r.min) + " and " +
                                              Number(r.max) + ".");
    }
    this->*member = v;
    if (world_) world_->UpdateAgentParameters(*this);
}

void NavAgent::ClampFields() {
    auto warn = [&](const std::string& field, const std::string& range) {
        GetRuntime().GetLog().Warning("Agent '" + Owner().Name() + "': " + field + " is outside " + range +
                                      "; clamped.");
    };
    for (const FieldRange& r : Ranges()) {
        float& v = this->*r.value;
        if (v >= r.min && v <= r.max) continue;
        warn(r.field, Number(r.min) + ".." + Number(r.max));
        v = v > r.max ? r.max : r.min;  // NaN goes to the minimum
    }
    if (avoidanceQuality_ < 0 || avoidanceQuality_ > kMaxAvoidanceQuality) {
        warn("avoidanceQuality", "0.." + std::to_string(kMaxAvoidanceQuality));
        avoidanceQuality_ = std::clamp(avoidanceQuality_, 0, kMaxAvoidanceQuality);
    }
}

void NavAgent::SetSpeed(float s) { SetChecked(&NavAgent::speed_, s); }
void NavAgent::SetAngularSpeed(float degreesPerSecond) { SetChecked(&NavAgent::angularSpeed_, degreesPerSecond); }
void NavAgent::SetAcceleration(float a) { SetChecked(&NavAgent::acceleration_, a); }
void NavAgent::SetStoppingDistance(float d) { SetChecked(&NavAgent::stoppingDistance_, d); }
void NavAgent::SetRadius(float r) { SetChecked(&NavAgent::radius_, r); }
void NavAgent::SetHeight(float h) { SetChecked(&NavAgent::height_, h); }
void NavAgent::SetSeparationWeight(float w) { SetChecked(&NavAgent::separationWeight_, w); }

void NavAgent::SetAvoidance(bool on) {
    avoidance_ = on;
    if (world_) world_->UpdateAgentParameters(*this);
}

void NavAgent::SetAvoidanceQuality(int quality) {
    if (quality < 0 || quality > kMaxAvoidanceQuality)
        throw ArgumentOutOfRangeException("Avoidance quality must be between 0 and " +
                                          std::to_string(kMaxAvoidanceQuality) + ".");
    avoidanceQuality_ = quality;
    if (world_) world_->UpdateAgentParameters(*this);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!world_) return false;
    // Takes over a node moved since the last frame, so the path is searched from where the node
    // stands now.
    world_->SyncAgentFromNode(*this);
    return world_->RequestDestination(*this, target);
}

void NavAgent::ResetPath() {
    if (world_)
        world_->ResetAgentPath(*this);
    else
        hasDestination_ = false;
}

bool NavAgent::Warp(const glm::vec3& p) {
    // An agent that has not joined a world can still be warped; only its node moves then.
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    return w.WarpAgent(*this, p);
}

bool NavAgent::CalculatePath(const glm::vec3& target, NavPath& path) const {
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    // The sync changes the crowd's record of the agent, hence the const_cast. Without it the path
    // would start where the crowd last had the agent.
    if (world_) world_->SyncAgentFromNode(const_cast<NavAgent&>(*this));
    return w.CalculatePath(w.AgentPosition(*this), target, path);
}

bool NavAgent::FindClosestEdge(NavEdgeHit& hit) const {
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    if (world_) world_->SyncAgentFromNode(const_cast<NavAgent&>(*this));
    return w.FindClosestEdge(w.AgentPosition(*this), hit);
}

// The destination flag can outlast the crowd slot, for instance when a new bake gives no mesh, so
// the slot is checked as well.
bool NavAgent::HasPath() const { return world_ && crowdIndex_ >= 0 && hasDestination_; }
bool NavAgent::PathPending() const { return world_ && world_->AgentPathPending(*this); }
float NavAgent::RemainingDistance() const { return world_ ? world_->AgentRemainingDistance(*this) : 0.0f; }
glm::vec3 NavAgent::Velocity() const { return world_ ? world_->AgentVelocity(*this) : glm::vec3(0.0f); }

void NavAgent::OnEnable() {
    // Has to come before AddAgent, which copies these fields into the crowd's parameters.
    ClampFields();
    GetRuntime().GetSubsystem<NavigationWorld>().AddAgent(*this);
}

void NavAgent::OnDisable() {
    if (world_) world_->RemoveAgent(*this);
    // RemoveAgent leaves this flag alone. Left set, it would make HasPath report a path as soon as
    // the agent joined a crowd again.
    hasDestination_ = false;
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::NavAgent, "Platform.NavAgent")
