#pragma once
// The editor's view: a camera circling a target point on the ground, and
// the ground-plane arithmetic of dragging with grid snapping.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform::editor {

struct OrbitCamera {
    glm::vec3 target{0.0f};
    float yaw = 180.0f;    // degrees about +Y; 180 looks toward -Z
    float pitch = 55.0f;   // degrees down from the horizon [Limit: 5..89]
    float distance = 40.0f;  // world units from the target [Limit: 2..500]
    float fieldOfView = 50.0f;  // vertical, degrees

    glm::vec3 Eye() const;
    glm::quat Rotation() const;  // for a node looking down its +Z
    // Distance that shows a box of this radius whole.
    void Frame(const glm::vec3& centre, float radius);
    void Orbit(float dYaw, float dPitch);
    void Zoom(float factor);
    // Moves the target across the ground by (right, forward) world units.
    void Pan(float right, float forward);
};

// Where a ray meets the horizontal plane y = height; nullopt when it runs
// parallel to it or away from it.
std::optional<glm::vec3> HitPlane(const glm::vec3& origin, const glm::vec3& direction, float height);

// x and z to the nearest multiple of step (step <= 0: unchanged); y kept.
glm::vec3 SnapToGrid(const glm::vec3& p, float step);

}  // namespace platform::editor
