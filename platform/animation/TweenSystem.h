#pragma once
// Tweens of a scene object's local position or scale, advanced in game time
// every frame after the routines:
//
//   TweenHandle h = TweenSystem::MoveLocal(obj, end, 2.0f)
//                       .SetEase(Ease::Linear)
//                       .SetLoops(TweenHandle::kEndless, LoopType::Yoyo);
//   ...
//   h.Kill();  // stops where it is, no completion
//
// A tween ends when it completes, is killed, or its target is destroyed.
// Handles are small values; a handle of an ended tween is inert.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/Easing.h"
#include "platform/core/Ref.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;
class SceneObject;
class TweenSystem;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop runs backwards
};

class TweenHandle {
public:
    static constexpr int kEndless = -1;

    TweenHandle() = default;
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    TweenHandle& SetEase(Ease ease);
    // count loops (>= 1) or kEndless.
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);
    // Called once when the tween completes (not when killed or orphaned).
    TweenHandle& OnComplete(std::function<void()> fn);
    // Stops it; with complete, jumps to the end value and calls completion.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle&) const = default;

private:
    friend class TweenSystem;
    TweenHandle(TweenSystem* system, uint32_t id) : system_(system), id_(id) {}
    TweenSystem* system_ = nullptr;
    uint32_t id_ = 0;
};

class TweenSystem : public Subsystem {
public:
    explicit TweenSystem(Runtime& runtime);
    int Order() const override { return 30; }
    void OnLateFrame(float deltaTime) override;

    // Local position from where it is now to end over duration seconds.
    static TweenHandle MoveLocal(SceneObject& target, const glm::vec3& end, float duration);
    // Local scale from what it is now to end over duration seconds.
    static TweenHandle ScaleTo(SceneObject& target, const glm::vec3& end, float duration);

    TweenHandle Start(SceneObject& target, int property, const glm::vec3& end, float duration);
    size_t ActiveCount() const;
    // Kills every tween of the object (without completing).
    int KillAll(const SceneObject& target);

private:
    friend class TweenHandle;
    struct Tween {
        uint32_t id = 0;  // 0: free slot
        Ref<SceneObject> target;
        int property = 0;  // 0 local position, 1 local scale
        glm::vec3 from{0.0f}, to{0.0f};
        float duration = 0.0f;
        float elapsed = 0.0f;  // within the current loop
        int loopsLeft = 1;     // -1 endless
        int loopIndex = 0;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        std::function<void()> onComplete;
    };
    Tween* Find(uint32_t id);
    void Apply(Tween& t, float progress);
    void Finish(Tween& t, bool complete);

    Runtime& runtime_;
    std::vector<Tween> tweens_;
    uint32_t nextId_ = 1;
};

}  // namespace platform
