/*
 * Steers the main camera from whichever enabled virtual camera wins on priority. Enabling a
 * virtual camera stamps it and lists it with the system; each late frame the system picks the
 * winner, asks it for its view and writes the result to the main camera's node. A change of winner
 * stores the main camera's present pose as the start of a blend.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCameraSystem.h"

namespace platform {

glm::vec3 VirtualCamera::ViewPosition() {
    if (SceneObject* f = follow_.Get()) Node().SetPosition(f->Node().Position() + followOffset_);
    return Node().Position();
}

glm::quat VirtualCamera::ViewRotation() {
    if (SceneObject* l = lookAt_.Get()) {
        // The squared distance must exceed 1e-8 (0.0001 units), since a target at the camera's own
        // position gives no direction; the old rotation then stays.
        const glm::vec3 to = l->Node().Position() - Node().Position();
        if (glm::dot(to, to) > 1e-8f) Node().LookAt(l->Node().Position());
    }
    return Node().Rotation();
}

void VirtualCamera::OnEnable() {
    auto& sys = GetRuntime().GetSubsystem<VirtualCameraSystem>();
    stamp_ = sys.NextStamp();
    sys.Add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* sys = GetRuntime().FindSubsystem<VirtualCameraSystem>()) sys->Remove(*this);
}

void VirtualCameraSystem::Add(VirtualCamera& c) {
    for (const auto& r : cameras_)
        if (r.Raw() == &c) return;
    cameras_.emplace_back(&c);
}

void VirtualCameraSystem::Remove(VirtualCamera& c) {
    // References whose camera is already gone are dropped in the same pass.
    std::erase_if(cameras_, [&](const Ref<VirtualCamera>& r) { return r.Raw() == &c || r == nullptr; });
}

VirtualCamera* VirtualCameraSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : cameras_) {
        VirtualCamera* c = r.Get();
        if (!c || !c->IsLive()) continue;
        // The stamp breaks ties: of two cameras at priority 10, the one with the larger stamp
        // wins.
        if (!best || c->Priority() > best->Priority() ||
            (c->Priority() == best->Priority() && c->ActivationStamp() > best->ActivationStamp()))
            best = c;
    }
    return best;
}

void VirtualCameraSystem::OnLateFrame(float) {
    VirtualCamera* live = Live();
    Camera* cam = Camera::Main();
    if (!live || !cam) {
        current_ = Ref<VirtualCamera>(live);
        return;
    }
    const float dt = runtime_.GetTime().UnscaledDeltaTime();
    if (current_.Get() != live) {
        // The first view of a scene cuts; later switches blend from wherever
        // the real camera is now (also mid-blend).
        const bool hadView = current_.LifeRef() != nullptr;
        fromPosition_ = cam->Node().Position();
        fromRotation_ = cam->Node().Rotation();
        fromFov_ = cam->FieldOfView();
        blending_ = blendTime_ > 0.0f && hadView;
        blendElapsed_ = 0.0f;
        current_ = Ref<VirtualCamera>(live);
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    // Position comes first: it moves the node to the follow offset, and the rotation is then aimed
    // from there.
    const glm::vec3 p = live->ViewPosition();
    const glm::quat r = live->ViewRotation();
    const float fov = std::clamp(live->FieldOfView(), 1.0f, 179.0f);
    if (blending_ && blendElapsed_ < blendTime_) {
        const float x = blendElapsed_ / blendTime_;
        // Smoothstep: 0.15 s into a 0.6 s blend, x is 0.25 and t about 0.156. The end pose is read
        // anew each frame, so a moving target is still met.
        const float t = x * x * (3.0f - 2.0f * x);
        cam->Node().SetPositionAndRotation(glm::mix(fromPosition_, p, t), glm::slerp(fromRotation_, r, t));
        cam->SetFieldOfView(fromFov_ + (fov - fromFov_) * t);
        return;
    }
    blending_ = false;
    cam->Node().SetPositionAndRotation(p, r);
    cam->SetFieldOfView(fov);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::VirtualCamera, "Platform.VirtualCamera")
