/*
 * Builds, samples, reads and writes keyframe curves, all resting on one rule: the keys stay sorted
 * by time. The constructor sorts whatever it is given and AddKey inserts at the right place, so
 * Evaluate can find its segment by binary search. Read collects the keys in file order and hands
 * them to the constructor, so a file may list them in any order.
 */
#include "platform/animation/Curve.h"

#include "platform/core/JsonFile.h"

#include <algorithm>
#include <optional>

namespace platform {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // The sort is stable so that keys sharing a time keep their given order. Between the outer
    // keys such a pair makes a jump: at that exact time the later one's value applies.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0. With both tangents equal to
    // the slope, the cubic in Evaluate reduces to a straight line.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void Curve::AddKey(const Keyframe& key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two checks above leave a time strictly inside the keys, so there is a key on each side
    // of it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time while s runs 0..1, hence the factor dt. Keys (0, 0) and (2, 4)
    // with flat tangents give, at time 0.5, s = 0.25 and h01 = 0.15625, so 0.625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void FieldTraits<Curve>::Read(Curve& out, const nlohmann::json& j, LoadContext& ctx) {
    const nlohmann::json* keys = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "keys") {
                PathScope s(ctx, it.key());
                ctx.Fail("unknown field '" + it.key() + "' of a curve");
            }
        if (!j.contains("keys")) ctx.Fail("a curve needs \"keys\"");
        keys = &j["keys"];
    }
    if (!keys->is_array()) detail::FailType(ctx, "an array of keys", *keys);
    // Opened just for the object form, so that error paths match the file's layout; it has to
    // outlive the loop below.
    std::optional<PathScope> keysScope;
    if (j.is_object()) keysScope.emplace(ctx, "keys");
    std::vector<Keyframe> result;
    for (size_t i = 0; i < keys->size(); ++i) {
        PathScope s(ctx, i);
        const auto& k = (*keys)[i];
        Keyframe key;
        if (k.is_array()) {
            if (k.size() != 2 && k.size() != 4) ctx.Fail("a key is [time, value] or [time, value, in, out]");
            // Same order as in the file. A two-number key leaves both tangents at 0, so the curve
            // is flat there.
            float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            for (size_t n = 0; n < k.size(); ++n) {
                if (!k[n].is_number()) ctx.Fail("expected numbers in a key, got " + JsonPreview(k));
                *slots[n] = k[n].get<float>();
            }
        } else if (k.is_object()) {
            for (auto it = k.begin(); it != k.end(); ++it) {
                PathScope f(ctx, it.key());
                float* slot = it.key() == "time"         ? &key.time
                              : it.key() == "value"      ? &key.value
                              : it.key() == "inTangent"  ? &key.inTangent
                              : it.key() == "outTangent" ? &key.outTangent
                                                         : nullptr;
                // The write to *slot below relies on Fail not returning.
                if (!slot) ctx.Fail("unknown field '" + it.key() + "' of a key");
                if (!it->is_number()) detail::FailType(ctx, "a number", *it);
                *slot = it->get<float>();
            }
        } else {
            detail::FailType(ctx, "a key array or object", k);
        }
        result.push_back(key);
    }
    out = Curve(std::move(result));
}

void FieldTraits<Curve>::Write(const Curve& v, nlohmann::json& out) {
    // Starting from an array makes an empty curve come out as [] and not null.
    out = nlohmann::json::array();
    for (const Keyframe& k : v.Keys()) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
}

}  // namespace platform
