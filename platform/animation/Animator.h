#pragma once
// Plays an AnimationController on its object: parameters, states, cross-fades,
// state scripts and animation events. Clips move the local pose of named
// child nodes. Advanced every frame in game time after the routines (see
// AnimationSystem); ids of names come from AnimatorNameToId.
//
// Animation events call the method registered with that name
// (TypeBuilder::Method) on every enabled component of the event receiver
// (the animator's own object unless set), once for each time the clip's
// play head passes the event's time, also within one long frame (at most
// kMaxEventPassesPerUpdate passes of one event per update). The receiving
// methods are looked up once and kept until the receiver's components, the
// receiver or the controller change. A missing receiver or parameter is
// warned about once per controller and name.
//
// Disabling the animator keeps its pose; enabling it again starts over in
// the default state with the parameters' default values, so a model shown
// again does not resume a stale state.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/AnimationController.h"
#include "platform/core/Component.h"
#include "platform/core/KeptAllocator.h"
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

    static constexpr int kMaxEventPassesPerUpdate = 64;
    // The product of the animator's speed, the state's speed and its
    // multiplier parameter is held within +-kMaxPlaybackSpeed.
    static constexpr float kMaxPlaybackSpeed = 1000.0f;

    static void Describe(TypeBuilder<Animator>& t) {
        t.Field("controller", &Animator::controllerRef_)
            .Field("speed", &Animator::speed_,
                   FieldRange<float>{-AnimationController::kMaxStateSpeed, AnimationController::kMaxStateSpeed})
            .Field("eventReceiver", &Animator::eventReceiver_);
    }
    static int32_t NameToId(std::string_view name) { return AnimatorNameToId(name); }

    // Restarts in the controller's default state with default values; null detaches.
    void SetController(AnimationController* controller);
    // Changes the controller of a live animator without starting over: the
    // parameters both controllers have (same name and kind) keep their
    // values, and play goes on in the state of the same name (at the same
    // normalised time) when the new controller has one, else in its default
    // state. The old state's exit scripts and the new state's enter scripts
    // run. Null detaches.
    void ReplaceController(AnimationController* controller);
    // Finds again the nodes the clips move and the components that receive
    // events, after the model under the animator was replaced. State, time
    // and parameters are kept; nodes no longer moved get their pose back.
    void Rebind();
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

    // Playback speed multiplier of the whole animator (file: within +-100).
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
    struct Pose {
        glm::vec3 position, scale;
        glm::quat rotation;
    };
    // A moved node with its base pose. The poses an update samples for the
    // nodes live only while it poses them (on the stack, or for a large rig
    // in room kept per thread): the bindings an update reads stay a line or
    // so per node.
    struct NodeBinding {
        Ref<SceneObject> node;
        glm::vec3 basePosition{0.0f}, baseScale{1.0f};
        glm::quat baseRotation{1, 0, 0, 0};
        uint8_t animated = 0;  // bit per property
        uint8_t covered = 0;   // scratch of Bind: the bits one clip moves
    };

    // Lives on the stack of a call that runs outside code (scripts, events):
    // tells the call whether the animator was destroyed or restarted meanwhile.
    struct Guard;
    // Components of the receiver with the method of one event slot.
    struct Receiver {
        Ref<Component> component;
        const MethodInfo* method = nullptr;
    };

    void Bind();
    void ReleasePose();
    void Enter(int state, bool fromStart);
    void CallScripts(int state, bool enter);
    bool FireEvents(int state, double from, double to, bool fromIncluded);
    bool FireEvent(const AnimationClip& clip, const AnimationEvent& e, SceneObject& receiver, Guard& guard);
    void UpdateReceivers(SceneObject& receiver);
    double StateSpeed(int state) const;
    AnimatorStateInfo Info(int state, double time) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ApplyPose();
    // The moved properties of every bound node in a state at a time, into
    // poses[node]; the rest of each pose is left unwritten.
    void SampleClip(int state, double time, Pose* poses) const;
    int Param(int32_t id, AnimatorParameterKind kind, const char* what) const;
    // True once per controller and key: the message is built only then.
    bool FirstWarning(uint64_t key) const;

    Ref<AnimationController> controllerRef_;
    Ref<SceneObject> eventReceiver_;
    float speed_ = 1.0f;

    AnimationController* controller_ = nullptr;
    bool bound_ = false;
    bool disabled_ = false;  // since the last enable
    uint64_t generation_ = 0;  // bumped when the controller changes or the animator leaves
    Guard* guard_ = nullptr;   // innermost call running outside code
    // Double: exact for every int32 an int parameter holds.
    // Its lists come from kept blocks: a pooled model's animator binds anew
    // each time the model is taken again, and a fresh copy fills them all.
    KeptVector<double> values_;
    KeptVector<KeptVector<std::unique_ptr<StateScript>>> scripts_;
    KeptVector<NodeBinding> nodes_;
    // (node binding, track) pairs to sample, clip by clip, in one array:
    // its first clip count + 1 entries hold in `node` where each clip's
    // pairs begin (the last one: where they end), and in `track` how many
    // of them, first, name only a node the clip leaves some moved property
    // of at its base pose (the rest of a pose is written by the tracks).
    struct TrackBinding {
        int node;
        int track;
    };
    KeptVector<TrackBinding> tracks_;
    // Event receivers, grouped by the controller's event method slots:
    // slot m owns receivers_[receiverStart_[m] .. receiverStart_[m + 1]).
    KeptVector<Receiver> receivers_;
    KeptVector<uint32_t> receiverStart_;
    Ref<SceneObject> receiversOf_;
    uint64_t receiversVersion_ = 0;
    uint64_t receiversEpoch_ = 0;  // bumped on every rebuild
    bool receiversValid_ = false;
    int current_ = -1;
    // Seconds of clip time in the current state; double, so that a looping
    // state keeps advancing after hours.
    double time_ = 0.0;
    int next_ = -1;
    double nextTime_ = 0.0;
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
