/*
 * Builds one quad per glyph, measuring the whole block at the scaled size first so that it can be
 * aligned in the rectangle before layout.
 */
#include "platform/render/ui/UiText.h"

#include "platform/render/Font.h"
#include "platform/render/ui/UiRect.h"

namespace platform {

float UiText::PreferredWidth() const { return Font::Default().MeasureWidth(text_, fontSize_); }

void UiText::AppendGeometry(std::vector<SpriteVertex>& out) const {
    const UiRect* r = Rect();
    if (!r || text_.empty()) return;
    const Font& font = Font::Default();
    const ScreenRect& s = r->Screen();
    const float size = fontSize_ * r->ScaleFactor();
    const float w = font.MeasureWidth(text_, size);
    const float h = size * static_cast<float>(font.LineCount(text_));
    const glm::vec2 frac = TextAnchorFraction(alignment_);
    // A fraction of 0.5 with a 200 wide rectangle and 80 wide text starts 60 past s.x. Text wider
    // than the rectangle makes the difference negative and overhangs it.
    const float left = s.x + (s.width - w) * frac.x;
    const float bottom = s.y + (s.height - h) * frac.y;
    const glm::vec3 origin(left, bottom + h - font.Ascent() * size, 0.0f);
    const glm::vec4 color = DrawColor();
    font.Layout(text_, size, [&](const GlyphQuad& q) {
        AppendQuad(out, origin, {1, 0, 0}, {0, 1, 0}, q.min, q.max, q.uvMin, q.uvMax, color);
    });
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiText, "Platform.UiText")
