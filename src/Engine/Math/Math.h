#pragma once

#include <cstdint>

namespace Engine::Math {

class Math {
public:
    // Degrees 0..360 to -180..180: angle - 360 from 180 up (180 itself gives -180).
    static float ResetAngle(float angle) { return angle >= 180.0f ? angle - 360.0f : angle; }
    // lo when v < lo, else hi when v > hi, else v: the lower bound wins when
    // the bounds cross. Takes 64 bits so a difference of two int32 values
    // cannot overflow before it is clamped.
    static int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
        if (v < lo) return lo;
        if (v > hi) return hi;
        return static_cast<int32_t>(v);
    }
};

}  // namespace Engine::Math
