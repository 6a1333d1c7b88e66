/*
 * Converts between screen pixels and world space and builds the left-handed view and projection
 * matrices. Everything is computed per call from the node's pose and the current screen size, so
 * nothing needs refreshing after a move or resize. Screen points count y along the camera's up
 * axis and carry depth along its forward axis in z. The camera is registered with the renderer
 * only between OnEnable and OnDisable.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace platform {

Camera* Camera::Main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Renderer* r = rt->FindSubsystem<Renderer>();
    return r ? r->MainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) {
    if (!(degrees >= 1.0f && degrees <= 179.0f))
        throw ArgumentOutOfRangeException("Field of view must be 1..179 degrees.");
    fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // Checked as a pair before either is stored, so a throw leaves both planes unchanged.
    if (!(nearClip > 0.0f && farClip > nearClip))
        throw ArgumentOutOfRangeException("Clip planes need 0 < near < far.");
    near_ = nearClip;
    far_ = farClip;
}

glm::vec2 Camera::ScreenSize() const {
    const Device& d = GetRuntime().GetDevice();
    // At least 1 each way, so a zero-sized screen cannot cause a division by zero in Aspect or the
    // conversions.
    return {static_cast<float>(std::max(1, d.ScreenWidth())), static_cast<float>(std::max(1, d.ScreenHeight()))};
}

float Camera::Aspect() const {
    const glm::vec2 s = ScreenSize();
    return s.x / s.y;
}

glm::mat4 Camera::ViewMatrix() const {
    const SceneNode& n = Node();
    // The node's scale is left out, so a scaled node does not stretch the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), n.Position()) * glm::mat4_cast(n.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), Aspect(), near_, far_);
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    // From the camera's own axes rather than an inverted view-projection, so
    // the centre ray is the forward axis exactly (a level camera gives a
    // level ray, not one tilted by rounding).
    const glm::vec2 s = ScreenSize();
    // Pixels to -1..1: on a screen 800 wide, x = 600 gives 2 * 600 / 800 - 1 = 0.5.
    const glm::vec2 ndc(2.0f * screenPoint.x / s.x - 1.0f, 2.0f * screenPoint.y / s.y - 1.0f);
    const float tanHalf = std::tan(glm::radians(fieldOfView_) * 0.5f);
    const SceneNode& n = Node();
    const glm::vec3 forward = n.Forward();
    glm::vec3 offset(0.0f);  // across the image plane at depth 1
    if (ndc.x != 0.0f) offset += n.Right() * (ndc.x * tanHalf * Aspect());
    if (ndc.y != 0.0f) offset += n.Up() * (ndc.y * tanHalf);
    const glm::vec3 toNear = forward + offset;
    Ray r;
    // Before normalizing, toNear has length 1 along forward, so scaling it by near_ lands exactly
    // on the near plane.
    r.origin = n.Position() + toNear * near_;
    r.direction = glm::normalize(toNear);
    return r;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec2 s = ScreenSize();
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Clip w is the view depth. Near zero it is replaced to avoid dividing by zero; behind the
    // camera it stays negative, which mirrors x and y, so callers must check the returned z.
    const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    return {(ndc.x + 1.0f) * 0.5f * s.x, (ndc.y + 1.0f) * 0.5f * s.y, view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const Ray r = ScreenPointToRay(screenPoint);
    // The ray's length to depth z along the camera's forward axis.
    const float along = glm::dot(r.direction, Node().Forward());
    const float nearDepth = glm::dot(r.origin - Node().Position(), Node().Forward());
    // With the near plane at 0.5, a wanted depth of 10 and along = 0.95, t = 9.5 / 0.95 = 10. A
    // depth short of the near plane gives a negative t.
    const float t = along > 1e-6f ? (screenPoint.z - nearDepth) / along : 0.0f;
    return r.GetPoint(t);
}

void Camera::OnEnable() { GetRuntime().GetSubsystem<Renderer>().Add(*this); }
void Camera::OnDisable() {
    if (auto* r = GetRuntime().FindSubsystem<Renderer>()) r->Remove(*this);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::Camera, "Platform.Camera")
