/*
 * Adds the light to the renderer while it is enabled, and takes its direction from the node's
 * forward axis.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace platform {

glm::vec3 DirectionalLight::Direction() const { return glm::normalize(Node().Forward()); }

void DirectionalLight::OnEnable() { GetRuntime().GetSubsystem<Renderer>().Add(*this); }
void DirectionalLight::OnDisable() {
    // A null renderer is skipped, so disabling works without one.
    if (auto* r = GetRuntime().FindSubsystem<Renderer>()) r->Remove(*this);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::DirectionalLight, "Platform.DirectionalLight")
