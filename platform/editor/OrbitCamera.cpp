/*
 * Keeps the view as a target, two angles and a distance, and derives the eye and rotation from
 * them on demand, so the moves can be applied in any order. The free functions below turn a
 * pointer ray into a snapped ground position.
 */
#include "platform/editor/OrbitCamera.h"

#include <algorithm>
#include <cmath>

namespace platform::editor {

glm::quat OrbitCamera::Rotation() const {
    // Pitch about the camera's own x, then yaw about the world's y.
    return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
}

glm::vec3 OrbitCamera::Eye() const { return target - (Rotation() * glm::vec3(0, 0, 1)) * distance; }

void OrbitCamera::Frame(const glm::vec3& centre, float radius) {
    target = centre;
    const float half = glm::radians(fieldOfView) * 0.5f;
    // Radius 10 at 50 degrees gives 10 / sin(25) * 0.9, about 21.3 units. A radius below 1 counts
    // as 1.
    distance = std::clamp(std::max(radius, 1.0f) / std::sin(half) * 0.9f, 2.0f, 500.0f);
}

void OrbitCamera::Orbit(float dYaw, float dPitch) {
    yaw = std::fmod(yaw + dYaw, 360.0f);
    pitch = std::clamp(pitch + dPitch, 5.0f, 89.0f);
}

void OrbitCamera::Zoom(float factor) { distance = std::clamp(distance * factor, 2.0f, 500.0f); }

void OrbitCamera::Pan(float right, float forward) {
    const float y = glm::radians(yaw);
    // Pitch is left out so panning stays level; yaw 0 gives forward +Z and right +X.
    const glm::vec3 f(std::sin(y), 0.0f, std::cos(y));
    const glm::vec3 r(f.z, 0.0f, -f.x);
    target += r * right + f * forward;
}

std::optional<glm::vec3> HitPlane(const glm::vec3& origin, const glm::vec3& direction, float height) {
    // A nearly level ray would make the division below explode.
    if (std::fabs(direction.y) < 1e-6f) return std::nullopt;
    const float t = (height - origin.y) / direction.y;
    if (t < 0.0f) return std::nullopt;
    return origin + direction * t;
}

glm::vec3 SnapToGrid(const glm::vec3& p, float step) {
    if (!(step > 0.0f)) return p;
    return {std::round(p.x / step) * step, p.y, std::round(p.z / step) * step};
}

}  // namespace platform::editor
