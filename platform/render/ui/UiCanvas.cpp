/*
 * Registers enabled canvases with the UiSystem and works out their scale from the UiScaler beside
 * them. Changes to order, scaler settings or enabled state call UiRect::Touch.
 */
#include "platform/render/ui/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiScaler.h"
#include "platform/render/ui/UiSystem.h"

namespace platform {

void UiCanvas::SetSortOrder(int order) {
    sortOrder_ = order;
    UiRect::Touch();
}

float UiCanvas::ScaleFactor() const {
    const Device& d = GetRuntime().GetDevice();
    const UiScaler* s = FindComponent<UiScaler>();
    if (!s || !s->Enabled()) return 1.0f;
    return s->ScaleFactor(static_cast<float>(d.ScreenWidth()), static_cast<float>(d.ScreenHeight()));
}

void UiCanvas::OnEnable() {
    GetRuntime().GetSubsystem<UiSystem>().Add(*this);
    UiRect::Touch();
}
void UiCanvas::OnDisable() {
    // Uses FindSubsystem and a null check, since the UiSystem may already be gone.
    if (auto* s = GetRuntime().FindSubsystem<UiSystem>()) s->Remove(*this);
    UiRect::Touch();
}

void UiScaler::SetReferenceResolution(glm::vec2 r) {
    reference_ = r;
    UiRect::Touch();
}
void UiScaler::SetMatch(float m) {
    match_ = std::clamp(m, 0.0f, 1.0f);
    UiRect::Touch();
}

float UiScaler::ScaleFactor(float w, float h) const {
    if (!scaleWithScreen_) return constantScale_ > 0.0f ? constantScale_ : 1.0f;
    // Sizes of zero or less have no usable logarithm or ratio, so the scale falls back to 1.
    if (reference_.x <= 0.0f || reference_.y <= 0.0f || w <= 0.0f || h <= 0.0f) return 1.0f;
    const float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
    // Blends in log space: match 0 follows width, 1 follows height. Ratios of 2 and 1 at 0.5 give
    // 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * std::clamp(match_, 0.0f, 1.0f));
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiCanvas, "Platform.UiCanvas")
PLATFORM_REGISTER_COMPONENT(platform::UiScaler, "Platform.UiScaler")
