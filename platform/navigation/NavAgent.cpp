#include "platform/navigation/NavAgent.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/navigation/NavigationWorld.h"

namespace platform {

namespace {
void RequireNonNegative(float v, const char* what) {
    if (!(v >= 0.0f)) throw ArgumentOutOfRangeException(std::string(what) + " must not be negative.");
}
}  // namespace

void NavAgent::SetSpeed(float s) {
    RequireNonNegative(s, "Speed");
    speed_ = s;
    if (world_) world_->UpdateAgentParameters(*this);
}

void NavAgent::SetAcceleration(float a) {
    RequireNonNegative(a, "Acceleration");
    acceleration_ = a;
    if (world_) world_->UpdateAgentParameters(*this);
}

void NavAgent::SetRadius(float r) {
    RequireNonNegative(r, "Radius");
    radius_ = r;
    if (world_) world_->UpdateAgentParameters(*this);
}

void NavAgent::SetHeight(float h) {
    if (!(h > 0.0f)) throw ArgumentOutOfRangeException("Height must be greater than 0.");
    height_ = h;
    if (world_) world_->UpdateAgentParameters(*this);
}

bool NavAgent::SetDestination(const glm::vec3& target) {
    if (!world_) return false;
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
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    return w.WarpAgent(*this, p);
}

bool NavAgent::CalculatePath(const glm::vec3& target, NavPath& path) const {
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    if (world_) world_->SyncAgentFromNode(const_cast<NavAgent&>(*this));
    return w.CalculatePath(w.AgentPosition(*this), target, path);
}

bool NavAgent::FindClosestEdge(NavEdgeHit& hit) const {
    NavigationWorld& w = world_ ? *world_ : GetRuntime().GetSubsystem<NavigationWorld>();
    if (world_) world_->SyncAgentFromNode(const_cast<NavAgent&>(*this));
    return w.FindClosestEdge(w.AgentPosition(*this), hit);
}

bool NavAgent::HasPath() const { return world_ && crowdIndex_ >= 0 && hasDestination_; }
bool NavAgent::PathPending() const { return world_ && world_->AgentPathPending(*this); }
float NavAgent::RemainingDistance() const { return world_ ? world_->AgentRemainingDistance(*this) : 0.0f; }
glm::vec3 NavAgent::Velocity() const { return world_ ? world_->AgentVelocity(*this) : glm::vec3(0.0f); }

void NavAgent::OnEnable() { GetRuntime().GetSubsystem<NavigationWorld>().AddAgent(*this); }

void NavAgent::OnDisable() {
    if (world_) world_->RemoveAgent(*this);
    hasDestination_ = false;
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::NavAgent, "Platform.NavAgent")
