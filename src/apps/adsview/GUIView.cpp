/*
 * Holds the shared part of a view: Initialize enables it, and OnGui sets the font sizes before the
 * subclass draws.
 */
#include "apps/adsview/GUIView.h"

#include "platform/core/Runtime.h"

namespace apps::adsview {

float GUIView::heightScaling() {
    static const float s = static_cast<float>(platform::Runtime::Current().GetDevice().ScreenHeight()) / 1920.0f;
    return s;
}

void GUIView::Initialize(const platform::GuiTextContent& content, const platform::GuiRect& rect) {
    _content = content;
    _isEnable = true;
    _rect = rect;
}

void GUIView::OnGui() {
    if (!_isEnable) return;
    // The fraction is cut off: a height of 1280 gives 35 * 0.667 = 23.3, so size 23.
    const int size = static_cast<int>(35.0f * heightScaling());
    auto& styles = platform::ScreenGui::Styles();
    styles.button.fontSize = size;
    styles.box.fontSize = size;
    styles.label.fontSize = size;
    Draw();
}

}  // namespace apps::adsview
