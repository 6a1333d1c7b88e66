/*
 * Turns the JSON of an animation controller into parameters, clips, states and transitions that
 * refer to one another by index, and keeps a process-wide registry of state script types by name.
 * ReadJson drives the work: it reads parameters and clips first, then the states that look them
 * up, then the transitions that look up states and parameters. Names are resolved here once, so a
 * misspelt one fails while loading. The small readers report each fault through the LoadContext,
 * whose PathScope objects track the place in the JSON. Rotation tracks also get precomputed spans,
 * so that a slerp between two keys can be evaluated as a polynomial.
 */
#include "platform/animation/AnimationController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/animation/StateScript.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

// The hash ends as a signed number, so ids above the int32 range wrap to negative ones: an empty
// name gives 2166136261, returned as -2128831035.
int32_t AnimatorNameToId(std::string_view name) {
    // FNV-1a, 32 bits: fixed across runs and platforms.
    uint32_t h = 2166136261u;
    // Read as unsigned char, since a plain char may be signed and a byte above 127 would then
    // sign-extend and change the hash between platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

// ---- state script registry ---------------------------------------------

namespace {
struct ScriptEntry {
    std::type_index type;
    StateScriptRegistry::Factory factory;
};
// The map is a function-local static, built on first use, so a Register call that runs during
// static initialisation finds it ready whatever the order of the translation units.
std::unordered_map<std::string, ScriptEntry>& Scripts() {
    static std::unordered_map<std::string, ScriptEntry> scripts;
    return scripts;
}
}  // namespace

// A second registration under the same name replaces the first. The result is always true, which
// lets a call serve as the initialiser of a variable.
bool StateScriptRegistry::Register(const std::string& name, std::type_index type, Factory factory) {
    Scripts().insert_or_assign(name, ScriptEntry{type, std::move(factory)});
    return true;
}

// The pointer goes into the map's own entry. Adding other names does not move it, but registering
// the same name again overwrites the factory it points to.
const StateScriptRegistry::Factory* StateScriptRegistry::Find(const std::string& name) {
    auto it = Scripts().find(name);
    return it == Scripts().end() ? nullptr : &it->second.factory;
}

// An unknown name gives the type index of void, so callers must compare against that instead of
// expecting a failure.
std::type_index StateScriptRegistry::TypeOf(const std::string& name) {
    auto it = Scripts().find(name);
    return it == Scripts().end() ? std::type_index(typeid(void)) : it->second.type;
}

// ---- reading ------------------------------------------------------------

namespace {

using json = nlohmann::json;

// Checks that an object holds only known keys.
void OnlyKeys(const json& j, std::initializer_list<const char*> keys, LoadContext& ctx, const char* what) {
    // Code after a Fail or FailType call in these readers counts on it not returning: here the
    // loop needs an object, and later code indexes with results that were just found to be
    // missing.
    if (!j.is_object()) detail::FailType(ctx, "an object", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
            // The scope is opened on the offending key so that the error names the field itself
            // and not the object around it.
            PathScope s(ctx, it.key());
            ctx.Fail(std::string("unknown field '") + it.key() + "' of " + what);
        }
    }
}

// The check must come first, because operator[] on a const json object has no defined result for a
// key that is absent.
const json& Need(const json& j, const char* key, LoadContext& ctx) {
    if (!j.contains(key)) ctx.Fail(std::string("missing \"") + key + "\"");
    return j[key];
}

std::string String(const json& j, const char* key, LoadContext& ctx) {
    // Need runs before the scope opens, so a missing key is reported at the enclosing object and a
    // value of the wrong type at the key.
    const json& v = Need(j, key, ctx);
    PathScope s(ctx, key);
    if (!v.is_string()) detail::FailType(ctx, "a string", v);
    return v.get<std::string>();
}

constexpr double kFloatMax = std::numeric_limits<float>::max();

// A number (or a boolean as 0/1) within [min, max]; read in double so that a
// value beyond float fails here instead of overflowing.
double Number(const json& j, const char* key, double fallback, LoadContext& ctx, double min = -kFloatMax,
              double max = kFloatMax) {
    // The fallback is returned as it is, without the range check, so callers must pass one that
    // suits their own limits.
    if (!j.contains(key)) return fallback;
    PathScope s(ctx, key);
    const json& v = j[key];
    if (!v.is_number() && !v.is_boolean()) detail::FailType(ctx, "a number", v);
    // Booleans are mapped by hand because get<double>() throws on a JSON boolean.
    const double d = v.is_boolean() ? (v.get<bool>() ? 1.0 : 0.0) : v.get<double>();
    // Written as a negated "inside" test so that NaN, for which every comparison is false, fails
    // as well.
    if (!(d >= min && d <= max)) ctx.Fail("must be in " + detail::RangeText(min, max));
    return d;
}

// An int parameter's value: a whole number that fits int32.
double WholeNumber(const json& j, const char* key, LoadContext& ctx) {
    // Both int32 limits are exact in a double, so the range check loses nothing at the ends. An
    // absent key gives 0; 2.5 passes the range but fails the floor test, while -3.0 passes both.
    constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    const double d = Number(j, key, 0.0, ctx, lo, hi);
    if (d != std::floor(d)) {
        PathScope s(ctx, key);
        ctx.Fail("must be a whole number");
    }
    return d;
}

float FloatOf(const json& v, LoadContext& ctx) {
    // The caller must have checked that v is a number. The range is tested before the cast because
    // converting a double beyond float's range is undefined.
    const double d = v.get<double>();
    if (!(d >= -kFloatMax && d <= kFloatMax)) ctx.Fail("a number is beyond the float range");
    return static_cast<float>(d);
}

// Stricter than Number: 0 and 1 are not accepted in place of false and true.
bool Bool(const json& j, const char* key, bool fallback, LoadContext& ctx) {
    if (!j.contains(key)) return fallback;
    PathScope s(ctx, key);
    if (!j[key].is_boolean()) detail::FailType(ctx, "a boolean", j[key]);
    return j[key].get<bool>();
}

const json& Array(const json& j, const char* key, LoadContext& ctx) {
    static const json empty = json::array();
    if (!j.contains(key)) return empty;
    if (!j[key].is_array()) {
        PathScope s(ctx, key);
        detail::FailType(ctx, "an array", j[key]);
    }
    return j[key];
}

// Reads one clip. The length comes before the events because it bounds their times, and the
// methodIndex of each event is left for ReadJson, which sees the events of all clips together.
AnimationClip ReadClip(const json& j, LoadContext& ctx) {
    OnlyKeys(j, {"name", "length", "loop", "tracks", "events"}, ctx, "a clip");
    AnimationClip clip;
    clip.name = String(j, "name", ctx);
    clip.length = static_cast<float>(Number(j, "length", 1.0, ctx, AnimationController::kMinClipLength,
                                            AnimationController::kMaxClipLength));
    // Relies on the length check above: kMinClipLength must stay above zero for this division to
    // be finite.
    clip.inverseLength = 1.0 / static_cast<double>(clip.length);
    clip.loop = Bool(j, "loop", false, ctx);
    const json& tracks = Array(j, "tracks", ctx);
    {
        PathScope ts(ctx, "tracks");
        for (size_t i = 0; i < tracks.size(); ++i) {
            PathScope s(ctx, i);
            const json& t = tracks[i];
            OnlyKeys(t, {"path", "property", "keys"}, ctx, "a track");
            AnimationTrack track;
            track.path = t.contains("path") ? String(t, "path", ctx) : "";
            const std::string property = String(t, "property", ctx);
            if (property == "position")
                track.property = AnimationTrack::Property::Position;
            else if (property == "rotation")
                track.property = AnimationTrack::Property::Rotation;
            else if (property == "scale")
                track.property = AnimationTrack::Property::Scale;
            else {
                PathScope p(ctx, "property");
                ctx.Fail("property must be \"position\", \"rotation\" or \"scale\"");
            }
            const json& keys = Array(t, "keys", ctx);
            PathScope ks(ctx, "keys");
            for (size_t k = 0; k < keys.size(); ++k) {
                PathScope e(ctx, k);
                const json& key = keys[k];
                if (!key.is_array() || key.size() != 4 ||
                    !std::all_of(key.begin(), key.end(), [](const json& v) { return v.is_number(); }))
                    ctx.Fail("a key is [time, x, y, z]");
                const float time = FloatOf(key[0], ctx);
                // Equal times are allowed and only a step backwards fails: 0, 0.5, 0.5 passes,
                // while 0, 0.5, 0.4 does not. The comparison uses the times after rounding to
                // float.
                if (!track.times.empty() && time < track.times.back()) ctx.Fail("keys must be in time order");
                track.times.push_back(time);
                const glm::vec3 v(FloatOf(key[1], ctx), FloatOf(key[2], ctx), FloatOf(key[3], ctx));
                track.values.push_back(v);
                // Rotation keys are Euler angles in degrees. The quaternion is stored for every
                // kind of track, which keeps times, values and rotations the same length and
                // indexed alike.
                track.rotations.push_back(glm::quat(glm::radians(v)));
            }
            if (track.times.empty()) ctx.Fail("a track needs at least one key");
            // The comparison is exact and works on the raw values, so a single key counts as
            // constant, but rotation keys of 0 and 360 degrees do not.
            track.constant = std::all_of(track.values.begin(), track.values.end(),
                                         [&](const glm::vec3& v) { return v == track.values.front(); });
            // Must follow the key loop, since the spans are built from the finished list of
            // rotations.
            if (track.property == AnimationTrack::Property::Rotation) track.PrepareRotationSpans();
            // Index of the earliest track with identical key times, or the track's own index when
            // there is none. Because the search stops at the first match, the index always leads
            // to a track that refers to itself: if tracks 0, 1 and 2 share their times, all three
            // hold 0.
            track.timesOf = static_cast<int>(i);
            for (size_t e = 0; e < clip.tracks.size(); ++e)
                if (clip.tracks[e].times == track.times) {
                    track.timesOf = static_cast<int>(e);
                    break;
                }
            clip.tracks.push_back(std::move(track));
        }
    }
    const json& events = Array(j, "events", ctx);
    PathScope es(ctx, "events");
    for (size_t i = 0; i < events.size(); ++i) {
        PathScope s(ctx, i);
        OnlyKeys(events[i], {"time", "method"}, ctx, "an event");
        AnimationEvent e;
        e.time = static_cast<float>(Number(events[i], "time", 0.0, ctx, 0.0, clip.length));
        e.method = String(events[i], "method", ctx);
        clip.events.push_back(std::move(e));
    }
    // A stable sort keeps events that share a time in the order in which the file lists them.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace

namespace {
// The odd polynomial of RotationSpan for a turn of `angle`. A slerp at k is
// a blend of the keys at b(k) = sin(k a) / (sin(k a) + sin((1 - k) a)); with
// x = k - 1/2, (b - 1/2) / x is even in x, so it is interpolated as a cubic
// in y = x^2 at four Chebyshev nodes of [0, 1/4].
void FitBlend(AnimationTrack::RotationSpan& s, double angle) {
    // Expects an angle above 0 and at most a quarter turn, which PrepareRotationSpans ensures; at
    // 0 both sines vanish and b would be 0/0. The blend has the direction of the slerp but not its
    // length, since the two weights sum to 1.
    constexpr int kTerms = 4;
    constexpr double kPi = 3.14159265358979323846;
    double m[kTerms][kTerms + 1];
    for (int j = 0; j < kTerms; ++j) {
        // The nodes lie strictly inside the interval, about 0.0095 for j = 0 and 0.2405 for j = 3.
        // So x is never 0 and the division by it below holds; k runs from about 0.598 to 0.990,
        // and the lower half follows from the odd symmetry.
        const double y = 0.125 - 0.125 * std::cos((2 * j + 1) * kPi / (2 * kTerms));
        const double x = std::sqrt(y), k = 0.5 + x;
        const double b = std::sin(k * angle) / (std::sin(k * angle) + std::sin((1.0 - k) * angle));
        double p = 1.0;
        // Row j holds 1, y, y^2, y^3 and then the right-hand side, so the unknowns are the four
        // coefficients in rising order.
        for (int i = 0; i < kTerms; ++i, p *= y) m[j][i] = p;
        m[j][kTerms] = (b - 0.5) / x;
    }
    // Gaussian elimination with partial pivoting.
    for (int c = 0; c < kTerms; ++c) {
        int pivot = c;
        for (int r = c + 1; r < kTerms; ++r)
            if (std::abs(m[r][c]) > std::abs(m[pivot][c])) pivot = r;
        std::swap(m[c], m[pivot]);
        // Clears the column above the pivot as well as below it. The matrix ends up diagonal and
        // needs no back substitution: each coefficient is its right-hand side divided by its
        // diagonal entry.
        for (int r = 0; r < kTerms; ++r) {
            if (r == c) continue;
            const double f = m[r][c] / m[c][c];
            for (int i = c; i <= kTerms; ++i) m[r][i] -= f * m[c][i];
        }
    }
    // Multiplying the cubic in x^2 by x gives the odd powers: b = 1/2 + c1 x + c3 x^3 + c5 x^5 +
    // c7 x^7. The system is solved in double and only the results are narrowed to float.
    s.c1 = static_cast<float>(m[0][kTerms] / m[0][0]);
    s.c3 = static_cast<float>(m[1][kTerms] / m[1][1]);
    s.c5 = static_cast<float>(m[2][kTerms] / m[2][2]);
    s.c7 = static_cast<float>(m[3][kTerms] / m[3][3]);
}
}  // namespace

// Rebuilds the spans from scratch, one for each pair of neighbouring keys: n keys give n - 1 spans
// and a single key gives none. Call it again after changing rotations.
void AnimationTrack::PrepareRotationSpans() {
    spans.clear();
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number for an empty list.
    for (size_t i = 0; i + 1 < rotations.size(); ++i) {
        // The short way round, and "nearly equal", as glm::slerp decides.
        RotationSpan s;
        s.to = rotations[i + 1];
        float cosTheta = glm::dot(rotations[i], s.to);
        // A quaternion and its negation are the same rotation, so a dot product of -0.8 is turned
        // into 0.8 by flipping the target. Only the span's copy is flipped; the next span still
        // starts from the stored key.
        if (cosTheta < 0.0f) {
            s.to = -s.to;
            cosTheta = -cosTheta;
        }
        s.nearlyEqual = cosTheta > 1.0f - glm::epsilon<float>();
        // Nearly equal keys skip the fit, because their angle is close to 0 and rounding can even
        // push the cosine above 1, where acos gives NaN.
        if (!s.nearlyEqual) {
            FitBlend(s, std::acos(static_cast<double>(cosTheta)));
        }
        spans.push_back(s);
    }
}

// Returns the position in parameters_, or -1. ReadJson refuses a repeated id, so there is at most
// one match.
int AnimationController::FindParameter(int32_t id) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].id == id) return static_cast<int>(i);
    return -1;
}

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

void AnimationController::ReadJson(const json& j, LoadContext& ctx) {
    OnlyKeys(j, {"type", "parameters", "defaultState", "states", "transitions", "clips"}, ctx, "a controller");
    // Everything is read into a temporary controller and moved into this one at the very end, so a
    // read that stops at an error leaves the existing contents untouched.
    AnimationController c;

    const json& params = Array(j, "parameters", ctx);
    {
        PathScope ps(ctx, "parameters");
        for (size_t i = 0; i < params.size(); ++i) {
            PathScope s(ctx, i);
            const json& p = params[i];
            OnlyKeys(p, {"name", "kind", "default"}, ctx, "a parameter");
            AnimatorParameter param;
            param.name = String(p, "name", ctx);
            param.id = AnimatorNameToId(param.name);
            const std::string kind = String(p, "kind", ctx);
            if (kind == "bool")
                param.kind = AnimatorParameterKind::Bool;
            else if (kind == "float")
                param.kind = AnimatorParameterKind::Float;
            else if (kind == "int")
                param.kind = AnimatorParameterKind::Int;
            else if (kind == "trigger")
                param.kind = AnimatorParameterKind::Trigger;
            else {
                PathScope k(ctx, "kind");
                ctx.Fail("kind must be \"bool\", \"float\", \"int\" or \"trigger\"");
            }
            // Bool and trigger defaults collapse to 0 or 1, so true, 1 and 0.5 all become 1. An
            // int default must be whole, and a float one only has to fit a float.
            param.defaultValue = param.kind == AnimatorParameterKind::Int ? WholeNumber(p, "default", ctx)
                                 : param.kind == AnimatorParameterKind::Float
                                     ? Number(p, "default", 0.0, ctx)
                                     : (Number(p, "default", 0.0, ctx) != 0.0 ? 1.0 : 0.0);
            // Compares ids, not names, so two different names that hash alike are refused too;
            // later lookups by id could not tell them apart.
            if (c.FindParameter(param.id) >= 0) ctx.Fail("parameter '" + param.name + "' is defined twice");
            c.parameters_.push_back(std::move(param));
        }
    }

    const json& clips = Array(j, "clips", ctx);
    {
        PathScope cs(ctx, "clips");
        for (size_t i = 0; i < clips.size(); ++i) {
            PathScope s(ctx, i);
            c.clips_.push_back(ReadClip(clips[i], ctx));
        }
    }

    const json& states = Array(j, "states", ctx);
    {
        PathScope ss(ctx, "states");
        for (size_t i = 0; i < states.size(); ++i) {
            PathScope s(ctx, i);
            const json& st = states[i];
            OnlyKeys(st, {"name", "clip", "speed", "speedParameter", "scripts"}, ctx, "a state");
            AnimatorStateDef def;
            def.name = String(st, "name", ctx);
            if (c.FindState(def.name) >= 0) ctx.Fail("state '" + def.name + "' is defined twice");
            def.shortNameId = AnimatorNameToId(def.name);
            // A state can be addressed by its bare name or by the layer name, a dot and its name,
            // and each form has its own id.
            def.fullPathId = AnimatorNameToId(std::string(kLayerName) + "." + def.name);
            if (st.contains("clip")) {
                const std::string clip = String(st, "clip", ctx);
                // The search does not stop at a match, so if two clips share a name the state gets
                // the later one.
                for (size_t k = 0; k < c.clips_.size(); ++k)
                    if (c.clips_[k].name == clip) def.clip = static_cast<int>(k);
                if (def.clip < 0) {
                    PathScope p(ctx, "clip");
                    ctx.Fail("no clip named '" + clip + "'");
                }
            }
            // The limits are symmetric, so negative speeds are accepted.
            def.speed = static_cast<float>(Number(st, "speed", 1.0, ctx, -kMaxStateSpeed, kMaxStateSpeed));
            if (st.contains("speedParameter")) {
                const std::string name = String(st, "speedParameter", ctx);
                def.speedParameter = c.FindParameter(AnimatorNameToId(name));
                // The order of the two tests matters: the first keeps an index of -1 from reaching
                // parameters_.
                if (def.speedParameter < 0 ||
                    c.parameters_[static_cast<size_t>(def.speedParameter)].kind != AnimatorParameterKind::Float) {
                    PathScope p(ctx, "speedParameter");
                    ctx.Fail("no float parameter named '" + name + "'");
                }
            }
            const json& scripts = Array(st, "scripts", ctx);
            PathScope sc(ctx, "scripts");
            for (size_t k = 0; k < scripts.size(); ++k) {
                PathScope e(ctx, k);
                if (!scripts[k].is_object()) detail::FailType(ctx, "an object", scripts[k]);
                AnimatorStateDef::Script script;
                script.type = String(scripts[k], "type", ctx);
                // Script types must be registered before a controller that uses them is read.
                if (!StateScriptRegistry::Find(script.type)) ctx.Fail("unknown state script type '" + script.type + "'");
                // The script keeps its JSON without "type", which belongs to this reader. The
                // remaining fields are not checked here.
                script.fields = scripts[k];
                script.fields.erase("type");
                def.scripts.push_back(std::move(script));
            }
            c.states_.push_back(std::move(def));
        }
    }
    if (c.states_.empty()) ctx.Fail("a controller needs at least one state");
    if (j.contains("defaultState")) {
        const std::string name = String(j, "defaultState", ctx);
        c.defaultState_ = c.FindState(name);
        if (c.defaultState_ < 0) {
            PathScope p(ctx, "defaultState");
            ctx.Fail("no state named '" + name + "'");
        }
    }

    const json& transitions = Array(j, "transitions", ctx);
    {
        PathScope ts(ctx, "transitions");
        // Transitions out of any state are collected apart from those with a fixed source, so that
        // they can be placed in front once all are read.
        std::vector<AnimatorTransition> fromAny, fromState;
        auto stateIndex = [&](const json& t, const char* key) {
            const std::string name = String(t, key, ctx);
            // Only "from" treats "any" as special and returns -1 for it; in "to" it is looked up
            // as an ordinary state name. The string_view makes this compare text and not pointers.
            if (std::string_view(key) == "from" && name == "any") return -1;
            const int i = c.FindState(name);
            if (i < 0) {
                PathScope p(ctx, key);
                ctx.Fail("no state named '" + name + "'");
            }
            return i;
        };
        for (size_t i = 0; i < transitions.size(); ++i) {
            PathScope s(ctx, i);
            const json& t = transitions[i];
            OnlyKeys(t, {"from", "to", "conditions", "exitTime", "duration"}, ctx, "a transition");
            AnimatorTransition tr;
            tr.from = stateIndex(t, "from");
            tr.to = stateIndex(t, "to");
            // The presence of the key decides, not its value, so an exitTime of 0 still counts.
            // Without the key exitTime reads 1 but the flag stays false.
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = static_cast<float>(Number(t, "exitTime", 1.0, ctx, 0.0, kMaxExitTime));
            tr.duration = static_cast<float>(Number(t, "duration", 0.1, ctx, 0.0, kMaxDuration));
            const json& conds = Array(t, "conditions", ctx);
            PathScope cs(ctx, "conditions");
            for (size_t k = 0; k < conds.size(); ++k) {
                PathScope e(ctx, k);
                OnlyKeys(conds[k], {"parameter", "mode", "value"}, ctx, "a condition");
                AnimatorCondition cond;
                const std::string name = String(conds[k], "parameter", ctx);
                cond.parameter = c.FindParameter(AnimatorNameToId(name));
                if (cond.parameter < 0) ctx.Fail("no parameter named '" + name + "'");
                const AnimatorParameterKind kind = c.parameters_[static_cast<size_t>(cond.parameter)].kind;
                // Without a mode, a trigger parameter gets "trigger" and every other kind gets
                // "true". For a float or int the table below then refuses "true", so those
                // conditions must name their mode.
                std::string mode = conds[k].contains("mode") ? String(conds[k], "mode", ctx)
                                   : kind == AnimatorParameterKind::Trigger ? "trigger"
                                                                            : "true";
                using M = AnimatorCondition::Mode;
                using K = AnimatorParameterKind;
                struct Allowed {
                    const char* name;
                    M mode;
                    std::initializer_list<K> kinds;
                };
                static const Allowed kModes[] = {{"true", M::True, {K::Bool}},
                                                 {"false", M::False, {K::Bool}},
                                                 {"trigger", M::Trigger, {K::Trigger}},
                                                 {"greater", M::Greater, {K::Float, K::Int}},
                                                 {"less", M::Less, {K::Float, K::Int}},
                                                 {"equals", M::Equals, {K::Int}},
                                                 {"notEquals", M::NotEquals, {K::Int}}};
                const Allowed* found = nullptr;
                for (const Allowed& a : kModes)
                    if (mode == a.name) found = &a;
                // Fails both for an unknown mode and for a known one on the wrong kind: "equals"
                // on a float is refused, as is "greater" on a bool.
                if (!found || std::find(found->kinds.begin(), found->kinds.end(), kind) == found->kinds.end()) {
                    PathScope m(ctx, "mode");
                    ctx.Fail("mode '" + mode + "' does not apply to parameter '" + name + "'");
                }
                cond.mode = found->mode;
                // Equality is tested against whole numbers only, while greater and less also take
                // fractions, even on an int parameter. An absent value reads as 0.
                cond.value = cond.mode == M::Equals || cond.mode == M::NotEquals ? WholeNumber(conds[k], "value", ctx)
                                                                                : Number(conds[k], "value", 0.0, ctx);
                tr.conditions.push_back(cond);
            }
            if (tr.conditions.empty() && !tr.hasExitTime) ctx.Fail("a transition needs conditions or an exitTime");
            (tr.from < 0 ? fromAny : fromState).push_back(std::move(tr));
        }
        // The final order is all any-state transitions, then the rest, each group in file order.
        // If the file lists Idle to Run, any to Hit, Run to Idle, any to Die, the result is Hit,
        // Die, Run, Idle by target.
        c.transitions_ = std::move(fromAny);
        c.transitions_.insert(c.transitions_.end(), fromState.begin(), fromState.end());
    }

    // Each event knows its method's slot, so animators can keep one receiver
    // list per method name.
    for (AnimationClip& clip : c.clips_) {
        for (AnimationEvent& e : clip.events) {
            auto it = std::find(c.eventMethods_.begin(), c.eventMethods_.end(), e.method);
            // For a method not seen before, the iterator is at the end and its distance is the
            // slot that push_back is about to fill. The methods Hit, Step, Hit get 0, 1, 0. The
            // index and the end test must both come before the list grows, which may invalidate
            // the iterator.
            e.methodIndex = static_cast<int>(it - c.eventMethods_.begin());
            if (it == c.eventMethods_.end()) c.eventMethods_.push_back(e.method);
        }
    }

    // Nothing from here on can fail with a load error, so the members are replaced together.
    // Indices remain valid because each list is moved whole and in order.
    parameters_ = std::move(c.parameters_);
    eventMethods_ = std::move(c.eventMethods_);
    states_ = std::move(c.states_);
    transitions_ = std::move(c.transitions_);
    clips_ = std::move(c.clips_);
    defaultState_ = c.defaultState_;
}

}  // namespace platform

// Stands outside the namespace, so the class is named in full.
PLATFORM_REGISTER_ASSET(platform::AnimationController, "Platform.AnimationController")
