/*
 * Turns a row index, a color and a side into a full-width rectangle and a text style, then draws
 * the text there. The shorter MakeLabel overloads fill in blue or left and end in the
 * four-argument one, which reads the screen size on each call, so rows follow a resize.
 */
#include "Engine/ScreenDebug/GUIDisplay.h"

#include "platform/core/Runtime.h"

namespace Engine::ScreenDebug {

GUIDisplay::GUIInfo GUIDisplay::GetGUIInfo(int index, const glm::vec4& color, GUISide anchor, int font) {
    const platform::Device& device = platform::Runtime::Current().GetDevice();
    const int width = device.ScreenWidth();
    const int height = device.ScreenHeight();
    GUIInfo info;
    info.guiStyle.alignment = anchor == GUISide::Left ? platform::TextAnchor::UpperLeft : platform::TextAnchor::UpperRight;
    // Integer division drops the fraction: height 1080 with font 2 gives 2160 / 100 = 21 pixels,
    // so row 3 starts at y = 63.
    info.guiStyle.fontSize = height * font / 100;
    info.guiStyle.textColor = color;
    info.rect = {0.0f, static_cast<float>(index * info.guiStyle.fontSize), static_cast<float>(width),
                 static_cast<float>(height * 2 / 100)};
    return info;
}

void GUIDisplay::MakeLabel(const std::string& text, int index) { MakeLabel(text, index, kBlue, GUISide::Left); }

void GUIDisplay::MakeLabel(const std::string& text, int index, const glm::vec4& color) {
    MakeLabel(text, index, color, GUISide::Left);
}

void GUIDisplay::MakeLabel(const std::string& text, int index, const glm::vec4& color, GUISide anchor) {
    const GUIInfo info = GetGUIInfo(index, color, anchor, 2);
    platform::ScreenGui::Label(info.rect, text, info.guiStyle);
}

}  // namespace Engine::ScreenDebug
