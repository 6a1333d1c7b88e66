/*
 * Finds where the camera ray through a screen point meets a fixed plane. BuildPlane derives the
 * plane from axis and offset, at construction or on first use, and Cast intersects the ray with it
 * for the ThrowRaycast overloads. These keep the outcome in _isReached and _point, so check
 * isReached() before using point().
 */
#include "Engine/Physic/CrossRay.h"

#include <cmath>

#include "Physic/RaycastHits.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace Engine::Physic {

bool Plane::Raycast(const platform::Ray& ray, float& enter) const {
    const float along = glm::dot(ray.direction, normal);
    const float toPlane = -glm::dot(ray.origin, normal) - distance;
    if (std::abs(along) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    // For the plane y = 2 (distance -2) and a ray from y = 10 straight down, along is -1, toPlane
    // is -10 + 2 = -8 and enter is 8.
    enter = toPlane / along;
    // An origin lying on the plane gives 0 and counts as a miss.
    return enter > 0.0f;
}

CrossRay::CrossRay(platform::Ref<platform::Camera> camera, NormalAxis normalAxis, float offset)
    : m_Camera(std::move(camera)), m_Offset(offset), m_NormalAxis(normalAxis) {
    if (m_Camera == nullptr) throw platform::ArgumentNullException("camera");
    BuildPlane();
}

void CrossRay::BuildPlane() {
    // Set for an unknown axis too, so casts then fail without building again. Changing the offset
    // or axis afterwards doesn't move a built plane.
    m_PlaneBuilt = true;
    switch (m_NormalAxis) {
        case NormalAxis::Horizontal:
            m_Plane = Plane({0, 1, 0}, {0, m_Offset, 0});
            m_HasPlane = true;
            break;
        case NormalAxis::Vertical:
            m_Plane = Plane({0, 0, 1}, {0, 0, -m_Offset});
            m_HasPlane = true;
            break;
        default: m_HasPlane = false; break;
    }
}

bool CrossRay::Cast(glm::vec3 castPosition, glm::vec3& hit) {
    if (!m_PlaneBuilt) BuildPlane();
    if (!m_HasPlane) return false;
    const platform::Ray ray = m_Camera->ScreenPointToRay(castPosition);
    float enter = 0.0f;
    if (!m_Plane.Raycast(ray, enter)) return false;
    hit = ray.GetPoint(enter);
    return true;
}

void CrossRay::ThrowRaycast() { ThrowRaycast(::Physic::RaycastHits::PointerPosition()); }

void CrossRay::ThrowRaycast(glm::vec3 castPosition) {
    // A miss clears only the flag; _point keeps the last hit.
    _isReached = false;
    glm::vec3 hit;
    if (Cast(castPosition, hit)) {
        _isReached = true;
        _point = hit;
    }
}

bool CrossRay::ThrowRaycast(glm::vec3 castPosition, glm::vec3& point) {
    _isReached = false;
    glm::vec3 hit;
    if (Cast(castPosition, hit)) {
        _isReached = true;
        _point = hit;
        point = hit;
        return true;
    }
    // The caller's point is zeroed on a miss, unlike _point.
    point = glm::vec3(0.0f);
    return false;
}

void CrossRay::OnDrawGizmosSelected() {
    if (!m_PlaneBuilt) BuildPlane();
    if (!m_HasPlane) return;
    platform::Runtime* rt = platform::Runtime::CurrentOrNull();
    if (!rt) return;
    // The plane's point nearest the world origin, for example (0, 2, 0) for the plane y = 2.
    const glm::vec3 anchor = -m_Plane.normal * m_Plane.distance;
    const bool horizontal = m_NormalAxis == NormalAxis::Horizontal;
    const glm::vec3 u = horizontal ? glm::vec3(20, 0, 0) : glm::vec3(20, 0, 0);
    const glm::vec3 v = horizontal ? glm::vec3(0, 0, 20) : glm::vec3(0, 20, 0);
    const glm::vec3 c[4] = {anchor - u - v, anchor + u - v, anchor + u + v, anchor - u + v};
    auto& r = rt->GetSubsystem<platform::Renderer>();
    for (int i = 0; i < 4; ++i) r.DrawDebugLine(c[i], c[(i + 1) % 4], {1.0f, 0.92f, 0.016f, 1.0f});
}

}  // namespace Engine::Physic

PLATFORM_REGISTER_RECORD(Engine::Physic::CrossRay, "Engine.Physic.CrossRay")
