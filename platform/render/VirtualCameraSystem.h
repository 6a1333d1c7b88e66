#pragma once
// Moves the main camera to the live virtual camera's view each frame, after
// agents, animators and tweens have moved (so follow targets are current).
// A change of live camera blends position, rotation and field of view with
// an ease-in-out over BlendTime() seconds of unscaled time.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;
class VirtualCamera;

class VirtualCameraSystem : public Subsystem {
public:
    explicit VirtualCameraSystem(Runtime& runtime) : runtime_(runtime) {}
    int Order() const override { return 90; }
    void OnLateFrame(float deltaTime) override;

    void Add(VirtualCamera& c);
    void Remove(VirtualCamera& c);
    uint64_t NextStamp() { return ++stamp_; }

    // The live camera the main camera follows, or nullptr.
    VirtualCamera* Live() const;
    // Seconds; 0 cuts at once.
    float BlendTime() const { return blendTime_; }
    void SetBlendTime(float seconds) { blendTime_ = seconds < 0.0f ? 0.0f : seconds; }
    bool IsBlending() const { return blending_; }

private:
    Runtime& runtime_;
    std::vector<Ref<VirtualCamera>> cameras_;
    Ref<VirtualCamera> current_;
    float blendTime_ = 0.6f;
    float blendElapsed_ = 0.0f;
    bool blending_ = false;
    glm::vec3 fromPosition_{0.0f};
    glm::quat fromRotation_{1, 0, 0, 0};
    float fromFov_ = 60.0f;
    uint64_t stamp_ = 0;
};

}  // namespace platform
