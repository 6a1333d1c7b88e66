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

#include <cstdint>
#include <memory>
#include <string>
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
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };
    std::string path;  // child node path from the animator's node; "" for the node itself
    Property property = Property::Position;
    std::vector<float> times;       // seconds, ascending
    std::vector<glm::vec3> values;  // rotation tracks: Euler degrees in the file
    std::vector<glm::quat> rotations;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string method;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // ascending time
};

struct AnimatorCondition {
    enum class Mode { True, False, Greater, Less, Equals, NotEquals, Trigger };
    int parameter = -1;  // index into parameters
    Mode mode = Mode::True;
    float value = 0.0f;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised
    float duration = 0.1f;  // seconds
};

struct AnimatorStateDef {
    std::string name;
    int32_t shortNameId = 0;
    int32_t fullPathId = 0;  // of "Base Layer.<name>"
    int clip = -1;
    float speed = 1.0f;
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

    void ReadJson(const nlohmann::json& j, LoadContext& ctx) override;

    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& States() const { return states_; }
    const std::vector<AnimatorTransition>& Transitions() const { return transitions_; }
    const std::vector<AnimationClip>& Clips() const { return clips_; }
    int DefaultState() const { return defaultState_; }
    int FindParameter(int32_t id) const;
    int FindState(std::string_view name) const;

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorStateDef> states_;
    std::vector<AnimatorTransition> transitions_;  // any-state ones first, then in file order
    std::vector<AnimationClip> clips_;
    int defaultState_ = 0;
};

}  // namespace platform
