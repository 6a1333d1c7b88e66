#pragma once
// A state machine of clips, loaded from JSON (assets/data/<name>.json):
//
// { "type": "Platform.AnimationController",
//   "parameters": [ {"name": "Run", "kind": "bool", "default": false},
//                   {"name": "ScaleFactor", "kind": "float", "default": 1},
//                   {"name": "Attack", "kind": "trigger"} ],
//   "defaultState": "Idle",
//   "states": [ {"name": "Idle", "clip": "Idle", "speed": 1, "speedParameter": "ScaleFactor",
//                "scripts": [{"type": "Game.Reporter"}]}, ... ],
//   "transitions": [ {"from": "Idle", "to": "Run", "duration": 0.1,
//                     "conditions": [{"parameter": "Run", "mode": "true"}]},
//                    {"from": "Attack", "to": "Idle", "exitTime": 1.0},
//                    {"from": "any", "to": "Victory", "conditions": [{"parameter": "Victory"}]} ],
//   "clips": [ {"name": "Idle", "length": 1, "loop": true,
//               "tracks": [{"path": "Body", "property": "position",
//                           "keys": [[0, 0, 0, 0], [0.5, 0, 0.1, 0], [1, 0, 0, 0]]}],
//               "events": [{"time": 0.5, "method": "OnStep"}]} ] }
//
// Condition modes: "true", "false" (bools), "trigger", "greater", "less"
// (floats, ints; "value"), "equals", "notEquals" (ints). A transition with
// an exitTime (normalised, 1 = end of the clip) waits for it; duration is
// the cross-fade in seconds. Conditions' triggers are consumed when the
// transition is taken. There is one layer, "Base Layer".
//
// Limits, checked at load (the file and field are named when one is broken):
//   clip "length"          kMinClipLength..kMaxClipLength seconds
//   event "time"           0..the clip's length, seconds
//   state "speed"          -kMaxStateSpeed..kMaxStateSpeed
//   transition "duration"  0..kMaxDuration seconds; "exitTime" 0..kMaxExitTime
//   int parameters' "default" and equals/notEquals "value": whole numbers
//   in the int32 range; every other number within the float range.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

// Stable id of a name (state, full path, parameter): the same text always
// gives the same id, in every run.
int32_t AnimatorNameToId(std::string_view name);

enum class AnimatorParameterKind { Bool, Float, Int, Trigger };

struct AnimatorParameter {
    std::string name;
    int32_t id = 0;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    // Bools and triggers: 0 or 1. Double, so that every int32 is exact.
    double defaultValue = 0.0;
};

struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };
    std::string path;  // child node path from the animator's node; "" for the node itself
    Property property = Property::Position;
    std::vector<float> times;       // seconds, ascending
    std::vector<glm::vec3> values;  // rotation tracks: Euler degrees in the file
    std::vector<glm::quat> rotations;
    // Every key holds the same value: the track poses that value at any time
    // (a held lean, say) without being sampled.
    bool constant = false;
    // Index, in its clip, of the first track with the very same key times
    // (its own index when no earlier one has them), set when the clip is
    // read: a clip's bones are mostly keyed together, and a sample then
    // finds the keys around its time once for a run of such tracks. -1 (the
    // keys found for this track alone) for a track made otherwise.
    int timesOf = -1;

    // What each turn from one rotation key to the next needs, worked out
    // once at load (PrepareRotationSpans, again after rotations change)
    // rather than per sample. A slerp points where a straight blend of the
    // two keys points at a reshaped fraction; the reshaping is an odd
    // polynomial fitted to the turn's angle, so a sample takes no
    // trigonometry. It stays within 4e-6 radians of glm::slerp for turns of
    // up to 135 degrees, and within 1e-4 for the widest, half a turn.
    struct RotationSpan {
        glm::quat to;  // the next key, or its opposite for the short way round
        // Blend fraction at k: 1/2 + x (c1 + c3 x^2 + c5 x^4 + c7 x^6), x = k - 1/2.
        float c1 = 1.0f, c3 = 0.0f, c5 = 0.0f, c7 = 0.0f;
        bool nearlyEqual = true;  // so close that the turn is a straight blend
    };
    std::vector<RotationSpan> spans;

    void PrepareRotationSpans();
    // The rotation at k (0..1) between keys i0 and i1. Not necessarily of
    // unit length: normalise it before turning anything by it (a node's
    // SetLocalRotation does). Inline: an animator samples it for every
    // rotating node every frame.
    glm::quat RotationBetween(size_t i0, size_t i1, float k) const {
        if (i1 != i0 + 1 || i0 >= spans.size() || spans[i0].nearlyEqual)
            return glm::slerp(rotations[i0], rotations[i1], k);
        const RotationSpan& s = spans[i0];
        const float x = k - 0.5f, x2 = x * x;
        const float b = 0.5f + x * (s.c1 + x2 * (s.c3 + x2 * (s.c5 + x2 * s.c7)));
        return (1.0f - b) * rotations[i0] + b * s.to;
    }
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip [Limit: 0..clip length]
    std::string method;
    int methodIndex = -1;  // into AnimationController::EventMethods()
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds [Limit: kMinClipLength..kMaxClipLength]
    double inverseLength = 1.0;  // 1 / length, set whenever length is (the loader does)
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // ascending time
};

struct AnimatorCondition {
    enum class Mode { True, False, Greater, Less, Equals, NotEquals, Trigger };
    int parameter = -1;  // index into parameters
    Mode mode = Mode::True;
    double value = 0.0;  // equals/notEquals: a whole number in the int32 range
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised [Limit: 0..kMaxExitTime]
    float duration = 0.1f;  // seconds [Limit: 0..kMaxDuration]
};

struct AnimatorStateDef {
    std::string name;
    int32_t shortNameId = 0;
    int32_t fullPathId = 0;  // of "Base Layer.<name>"
    int clip = -1;
    float speed = 1.0f;  // [Limit: -kMaxStateSpeed..kMaxStateSpeed]
    int speedParameter = -1;
    struct Script {
        std::string type;
        nlohmann::json fields;
    };
    std::vector<Script> scripts;
};

class AnimationController : public Asset {
public:
    static constexpr const char* kLayerName = "Base Layer";
    // A clip far shorter than a frame would make every frame walk thousands
    // of passes; one longer than an hour is a mistake.
    static constexpr double kMinClipLength = 0.001;  // seconds
    static constexpr double kMaxClipLength = 3600.0;  // seconds
    static constexpr float kMaxStateSpeed = 100.0f;
    static constexpr double kMaxDuration = 3600.0;  // seconds
    static constexpr double kMaxExitTime = 1000.0;  // passes of the clip

    void ReadJson(const nlohmann::json& j, LoadContext& ctx) override;

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    int DefaultState() const { return defaultState_; }
    // The distinct method names of all clips' events.
    const std::vector<std::string>& EventMethods() const { return eventMethods_; }
    // True the first time a key is given: a warning about this controller
    // is written once, not once per animator and frame.
    bool FirstTime(uint64_t warningKey) const {
        return !warned_.count(warningKey) && warned_.insert(warningKey).second;
    }
    int FindParameter(int32_t id) const;
    int FindState(std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;  // any-state ones first, then in file order
    std::vector<AnimationClip> clips_;
    std::vector<std::string> eventMethods_;
    int defaultState_ = 0;
    mutable std::unordered_set<uint64_t> warned_;
};

}  // namespace platform
