#pragma once

namespace Engine::Math {

class Math {
public:
    // Degrees 0..360 to -180..180: angle - 360 from 180 up (180 itself gives -180).
    static float ResetAngle(float angle) { return angle >= 180.0f ? angle - 360.0f : angle; }
};

}  // namespace Engine::Math
