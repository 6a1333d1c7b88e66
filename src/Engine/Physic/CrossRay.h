#pragma once

#include <glm/glm.hpp>

#include "Engine/Physic/NormalAxis.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/Camera.h"

namespace Engine::Physic {

// A plane: points p with dot(normal, p) + distance = 0.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit
    float distance = 0.0f;
    Plane() = default;
    Plane(const glm::vec3& inNormal, const glm::vec3& inPoint)
        : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}
    // Distance along the ray to the plane; false when parallel or behind the origin.
    bool Raycast(const platform::Ray& ray, float& enter) const;
};

// Casts the camera ray through a screen point against a fixed horizontal or
// vertical plane (moving an object to the point under a dragged pointer).
class CrossRay {
public:
    static void Describe(platform::TypeBuilder<CrossRay>& t) {
        t.Field("m_Camera", &CrossRay::m_Camera).Field("m_Offset", &CrossRay::m_Offset).Field(
            "m_NormalAxis", &CrossRay::m_NormalAxis);
    }

    CrossRay() = default;  // for files; the plane is built on first use
    CrossRay(platform::Ref<platform::Camera> camera, NormalAxis normalAxis, float offset);

    bool isReached() const { return _isReached; }
    glm::vec3 point() const { return _point; }

    void ThrowRaycast();
    void ThrowRaycast(glm::vec3 castPosition);
    bool ThrowRaycast(glm::vec3 castPosition, glm::vec3& point);
    // Editor aid: the outline of a 40 x 40 square of the plane, in yellow.
    void OnDrawGizmosSelected();

private:
    void BuildPlane();
    bool Cast(glm::vec3 castPosition, glm::vec3& hit);

    platform::Ref<platform::Camera> m_Camera;
    float m_Offset = 0.0f;
    NormalAxis m_NormalAxis = NormalAxis::Horizontal;
    Plane m_Plane;
    bool m_HasPlane = false;
    bool m_PlaneBuilt = false;
    bool _isReached = false;
    glm::vec3 _point{0.0f};
};

}  // namespace Engine::Physic
