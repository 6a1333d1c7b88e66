/*
 * Lists the label with the Renderer while it is enabled; disabling does nothing more if no
 * Renderer is found.
 */
#include "platform/render/WorldText.h"

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

namespace platform {

void WorldText::OnEnable() { GetRuntime().GetSubsystem<Renderer>().Add(*this); }
void WorldText::OnDisable() {
    if (auto* r = GetRuntime().FindSubsystem<Renderer>()) r->Remove(*this);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::WorldText, "Platform.WorldText")
