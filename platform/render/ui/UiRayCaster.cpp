/*
 * Forwards the pointer position to the UiSystem for hits on the canvas that FindComponent gives;
 * without a canvas, or unless active and enabled, it leaves the results untouched.
 */
#include "platform/render/ui/UiRayCaster.h"

#include "platform/core/Runtime.h"
#include "platform/render/ui/UiCanvas.h"
#include "platform/render/ui/UiSystem.h"

namespace platform {

UiCanvas* UiRayCaster::Canvas() const { return FindComponent<UiCanvas>(); }

void UiRayCaster::Raycast(const UiPointerEventData& data, std::vector<UiRaycastResult>& results) const {
    const UiCanvas* canvas = Canvas();
    if (!canvas || !IsActiveAndEnabled()) return;
    GetRuntime().GetSubsystem<UiSystem>().RaycastCanvas(*canvas, data.position, results);
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiRayCaster, "Platform.UiRayCaster")
