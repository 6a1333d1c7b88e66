#pragma once
// Immediate-mode GUI drawn over everything, on Dear ImGui. Call these only
// from a component's OnGui (the GUI pass); outside it they draw nothing and
// buttons answer false. Rectangles are pixels with the origin at the top
// left and y down. A button answers true in the pass in which it was
// clicked (pressed and released inside it). Works headless with the
// scripted pointer.

#include <string>

#include <glm/glm.hpp>

#include "platform/render/TextAnchor.h"

namespace platform {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// What a label, box or button shows: a text (UTF-8).
struct GuiTextContent {
    GuiTextContent() = default;
    GuiTextContent(std::string t) : text(std::move(t)) {}
    GuiTextContent(const char* t) : text(t ? t : "") {}
    std::string text;
};

struct TextStyle {
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Pixels; 0 uses the GUI's default size.
    int fontSize = 0;
    glm::vec4 textColor{1.0f};
};

// The shared default styles (a style passed to a call replaces them).
struct GuiStyles {
    TextStyle label{TextAnchor::UpperLeft, 0, glm::vec4(1.0f)};
    TextStyle box{TextAnchor::UpperCenter, 0, glm::vec4(1.0f)};
    TextStyle button{TextAnchor::MiddleCenter, 0, glm::vec4(1.0f)};
};

class ScreenGui {
public:
    static constexpr int kDefaultFontSize = 16;

    static void Label(const GuiRect& rect, const GuiTextContent& content);
    static void Label(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style);
    static void Box(const GuiRect& rect, const GuiTextContent& content);
    static void Box(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style);
    static bool Button(const GuiRect& rect, const GuiTextContent& content);
    static bool Button(const GuiRect& rect, const GuiTextContent& content, const TextStyle& style);

    // Shared styles of the running GUI.
    static GuiStyles& Styles();
    static bool InPass();
    // Where the styled text of a call lands (pixels, top-left origin); for tests and layout.
    static GuiRect TextRect(const GuiRect& rect, const std::string& text, const TextStyle& style);
};

}  // namespace platform
