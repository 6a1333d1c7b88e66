#pragma once
// Plays an AnimationController on its object: parameters, states, cross-fades,
// state scripts and animation events. Clips move the local pose of named
// child nodes. Advanced every frame in game time after the routines (see
// AnimationSystem); ids of names come from AnimatorNameToId.
//
// Animation events call the method registered with that name
// (TypeBuilder::Method) on every enabled component of the event receiver
// (the animator's own object unless set), once for each time the clip's
// play head passes the event's time, also within one long frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class SceneObject;
class StateScript;

struct AnimatorStateInfo {
    int32_t shortNameId = 0;  // id of "Idle"
    int32_t fullPathId = 0;   // id of "Base Layer.Idle"
    float normalizedTime = 0.0f;  // 1 per pass of the clip; keeps growing while looping
    float length = 0.0f;          // seconds of one pass
    float speed = 1.0f;           // the state's speed times its multiplier parameter
    bool loop = false;
    bool IsName(std::string_view name) const {
        const int32_t id = AnimatorNameToId(name);
        return id == shortNameId || id == fullPathId;
    }
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    static void Describe(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controllerRef_)
            .Field("speed", &Animator::speed_)
            .Field("eventReceiver", &Animator::eventReceiver_);
    }
    static int32_t NameToId(std::string_view name) { return AnimatorNameToId(name); }

    // Restarts in the controller's default state; null detaches.
    void SetController(AnimationController* controller);
    AnimationController* Controller() const { return controller_; }
    // Object whose components receive animation events; null: this object.
    void SetEventReceiver(SceneObject* receiver);

    // Parameters by name or id; unknown names or kinds log a warning.
    void SetBool(std::string_view name, bool value) { SetBool(NameToId(name), value); }
    void SetBool(int32_t id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(NameToId(name)); }
    bool GetBool(int32_t id) const;
    void SetFloat(std::string_view name, float value) { SetFloat(NameToId(name), value); }
    void SetFloat(int32_t id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(NameToId(name)); }
    float GetFloat(int32_t id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(NameToId(name), value); }
    void SetInteger(int32_t id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(NameToId(name)); }
    int GetInteger(int32_t id) const;
    void SetTrigger(std::string_view name) { SetTrigger(NameToId(name)); }
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(NameToId(name)); }
    void ResetTrigger(int32_t id);

    // Playback speed multiplier of the whole animator.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    AnimatorStateInfo CurrentState() const;
    bool IsInTransition() const { return next_ >= 0; }
    // The state being faded into; the current state when not in a transition.
    AnimatorStateInfo NextState() const;
    // Jumps to a state now, with its enter/exit scripts.
    void Play(std::string_view state);

    // One step of deltaTime seconds (the animation system calls it).
    void Update(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct NodeBinding {
        Ref<SceneObject> node;
        glm::vec3 basePosition{0.0f}, baseScale{1.0f};
        glm::quat baseRotation{1, 0, 0, 0};
        uint8_t animated = 0;  // bit per property
    };
    struct Pose {
        glm::vec3 position, scale;
        glm::quat rotation;
    };

    void Bind();
    void Enter(int state, bool fromStart);
    void CallScripts(int state, bool enter);
    bool FireEvents(int state, float from, float to, bool fromIncluded);
    float StateSpeed(int state) const;
    AnimatorStateInfo Info(int state, float time) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ApplyPose();
    void SampleClip(int state, float time, std::vector<Pose>& pose) const;
    int Param(int32_t id, AnimatorParameterKind kind, const char* what) const;

    Ref<AnimationController> controllerRef_;
    Ref<SceneObject> eventReceiver_;
    float speed_ = 1.0f;

    AnimationController* controller_ = nullptr;
    bool bound_ = false;
    uint64_t generation_ = 0;  // bumped when the controller changes or the animator leaves
    std::vector<float> values_;
    std::vector<std::vector<std::unique_ptr<StateScript>>> scripts_;
    std::vector<NodeBinding> nodes_;
    // Per clip: (node binding, property, track) to sample.
    struct TrackBinding {
        int node;
        int track;
    };
    std::vector<std::vector<TrackBinding>> clipBindings_;
    std::vector<Pose> poseA_, poseB_;
    int current_ = -1;
    float time_ = 0.0f;  // seconds of clip time in the current state
    int next_ = -1;
    float nextTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool started_ = false;
    // A state just entered has not stepped yet: events at its start time fire.
    bool fresh_ = false;
    bool nextFresh_ = false;
    int systemIndex_ = -1;
    friend class AnimationSystem;
};

}  // namespace platform
