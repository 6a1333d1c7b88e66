#pragma once
// Results of navigation queries.

#include <vector>

#include <glm/glm.hpp>

namespace platform {

enum class NavPathStatus {
    Complete,  // reaches the requested point
    Partial,   // ends at the reachable point closest to it
    Invalid,   // no start or no end on the mesh
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // Turning points from the start to the end, both included (world units).
    std::vector<glm::vec3> corners;
    void Clear() {
        status = NavPathStatus::Invalid;
        corners.clear();
    }
};

struct NavEdgeHit {
    glm::vec3 point{0.0f};   // nearest point on a mesh boundary edge
    glm::vec3 normal{0.0f};  // pointing away from the edge, into the mesh
    float distance = 0.0f;   // from the query point (world units)
};

}  // namespace platform
