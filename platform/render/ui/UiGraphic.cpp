/*
 * Finds the UiRect beside a graphic, null if there is none, and calls UiRect::Touch on enable and
 * disable.
 */
#include "platform/render/ui/UiGraphic.h"

#include "platform/render/ui/UiRect.h"

namespace platform {

UiRect* UiGraphic::Rect() const { return FindComponent<UiRect>(); }
void UiGraphic::OnEnable() { UiRect::Touch(); }
void UiGraphic::OnDisable() { UiRect::Touch(); }

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiGraphic, "Platform.UiGraphic")
