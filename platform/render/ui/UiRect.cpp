#include "platform/render/ui/UiRect.h"

namespace platform {

void UiRect::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Touch();
}
void UiRect::SetPivot(glm::vec2 p) {
    pivot_ = p;
    Touch();
}
void UiRect::SetPosition(glm::vec2 p) {
    position_ = p;
    Touch();
}
void UiRect::SetSize(glm::vec2 s) {
    size_ = s;
    Touch();
}

ScreenRect LayoutRect(const UiRect& r, glm::vec2 parentMin, glm::vec2 parentSize) {
    const glm::vec2 aMin = parentMin + r.AnchorMin() * parentSize;
    const glm::vec2 aMax = parentMin + r.AnchorMax() * parentSize;
    // Meeting anchors: the span is 0 and size is the size; stretched: size is added to the span.
    const glm::vec2 full = (aMax - aMin) + r.Size();
    const glm::vec2 anchorPoint = glm::mix(aMin, aMax, r.Pivot());
    const glm::vec2 pivotPos = anchorPoint + r.Position();
    const glm::vec2 min = pivotPos - r.Pivot() * full;
    return {min.x, min.y, full.x, full.y};
}

void UiRect::SetLaidOut(const ScreenRect& c, float scale, glm::vec2 parentMin, glm::vec2 parentSize) {
    canvasRect_ = c;
    scale_ = scale;
    parentMin_ = parentMin;
    parentSize_ = parentSize;
    screen_ = {c.x * scale, c.y * scale, c.width * scale, c.height * scale};
}

glm::vec2 UiRect::ScreenPosition() const { return screen_.Min() + pivot_ * glm::vec2(screen_.width, screen_.height); }

void UiRect::SetScreenPosition(glm::vec2 pixels) {
    // Move by the difference, in canvas units.
    const glm::vec2 delta = (pixels - ScreenPosition()) / (scale_ > 0 ? scale_ : 1.0f);
    SetPosition(position_ + delta);
    // Keep the cached rect consistent until the next layout pass.
    const glm::vec2 d = delta * scale_;
    screen_.x += d.x;
    screen_.y += d.y;
    canvasRect_.x += delta.x;
    canvasRect_.y += delta.y;
}

}  // namespace platform

PLATFORM_REGISTER_COMPONENT(platform::UiRect, "Platform.UiRect")
