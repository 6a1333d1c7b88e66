#pragma once
// A camera view the real (main) camera can take: a pose, a field of view and
// optional follow and look-at targets. While a virtual camera is enabled on
// an active object it is live; the real camera follows the live one with the
// highest priority (the most recently activated among equals), blending
// from its previous view over VirtualCameraSystem::BlendTime().
//
// Follow: the view sits at the target's position plus followOffset (world
// units). Look-at: the view turns toward the target. Without targets the
// view is the virtual camera's own node pose.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class VirtualCamera : public Behaviour {
public:
    static void Describe(TypeBuilder<VirtualCamera>& t) {
        t.Field("fieldOfView", &VirtualCamera::fieldOfView_)
            .Field("priority", &VirtualCamera::priority_)
            .Field("follow", &VirtualCamera::follow_)
            .Field("lookAt", &VirtualCamera::lookAt_)
            .Field("followOffset", &VirtualCamera::followOffset_);
    }

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    int Priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    // nullptr clears the target.
    void SetFollow(SceneObject* target) { follow_ = Ref<SceneObject>(target); }
    void SetLookAt(SceneObject* target) { lookAt_ = Ref<SceneObject>(target); }
    SceneObject* Follow() const { return follow_.Get(); }
    SceneObject* LookAt() const { return lookAt_.Get(); }
    const glm::vec3& FollowOffset() const { return followOffset_; }
    void SetFollowOffset(const glm::vec3& o) { followOffset_ = o; }
    bool IsLive() const { return IsActiveAndEnabled(); }

    // The view asked for now; also moves this camera's node there.
    glm::vec3 ViewPosition();
    glm::quat ViewRotation();

    // Order of activation (larger: more recent).
    uint64_t ActivationStamp() const { return stamp_; }
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    int priority_ = 10;
    Ref<SceneObject> follow_;
    Ref<SceneObject> lookAt_;
    glm::vec3 followOffset_{0.0f, 8.0f, -10.0f};
    uint64_t stamp_ = 0;
};

}  // namespace platform
