/*
 * Adds one plain-coloured quad over the filled part of the rectangle, or nothing without a UiRect
 * or fill.
 */
#include "platform/render/ui/UiImage.h"

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/render/ui/UiRect.h"

namespace platform {

void UiImage::SetFillAmount(float f) { fillAmount_ = std::clamp(f, 0.0f, 1.0f); }

void UiImage::AppendGeometry(std::vector<SpriteVertex>& out) const {
    const UiRect* r = Rect();
    if (!r || fillAmount_ <= 0.0f) return;
    const ScreenRect& s = r->Screen();
    const glm::vec2 uv = Font::Default().WhiteUv();
    // Clamps again because Describe exposes the field directly. With x = 100, width 200 and fill
    // 0.25, the right edge is 150.
    AppendQuad(out, glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, s.Min(),
               {s.x + s.width * std::clamp(fillAmount_, 0.0f, 1.0f), s.y + s.height}, uv, uv, DrawColor());
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiImage, "Platform.UiImage")
