#pragma once
// A perspective camera looking down its node's +Z (left-handed view, y up).
// Screen points are in pixels with the origin at the bottom left, y up; the
// screen is the runtime's device screen (the window, or the headless size).

#include <glm/glm.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Behaviour {
public:
    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("fieldOfView", &Camera::fieldOfView_)
            .Field("nearClip", &Camera::near_)
            .Field("farClip", &Camera::far_)
            .Field("clearColor", &Camera::clearColor_);
    }

    // The camera tagged "MainCamera" that is enabled on an active object, or
    // else the first such camera; nullptr when there is none.
    static Camera* Main();

    // Vertical, degrees (1..179).
    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);
    const glm::vec4& ClearColor() const { return clearColor_; }
    void SetClearColor(const glm::vec4& c) { clearColor_ = c; }

    glm::vec2 ScreenSize() const;
    float Aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // Ray from the near plane through a screen point (x, y in pixels; z ignored).
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    // Pixels (bottom-left origin) and, in z, the distance in front of the
    // camera along its forward axis (negative: behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    glm::vec4 clearColor_{0.62f, 0.80f, 0.95f, 1.0f};  // soft sky
};

}  // namespace platform
