#pragma once
// A float -> float curve through keyframes with in/out tangents (cubic
// Hermite between neighbouring keys), held at the first and last values
// outside the keys. In files:
//   [[time, value], [time, value, inTangent, outTangent], ...]
// or {"keys": [...]}, each key also as {"time", "value", "inTangent", "outTangent"}.

#include <vector>

#include "platform/core/FieldTraits.h"

namespace platform {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope (value per unit time) arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);

    // 0 for an empty curve.
    float Evaluate(float time) const;
    // Keeps the keys sorted by time.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

template <>
struct FieldTraits<Curve> {
    static void Read(Curve& out, const nlohmann::json& j, LoadContext& ctx);
    static void Write(const Curve& v, nlohmann::json& out);
    static void Copy(Curve& dst, const Curve& src, CopyContext&) { dst = src; }
};

}  // namespace platform
