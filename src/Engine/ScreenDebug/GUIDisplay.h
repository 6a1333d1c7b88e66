#pragma once
// Debug text drawn straight onto the screen, outside the game's canvas, in
// a column of rows at the top. Call MakeLabel only during the GUI pass.

#include <string>

#include <glm/glm.hpp>

#include "Engine/ScreenDebug/GUISide.h"
#include "platform/render/gui/ScreenGui.h"

namespace Engine::ScreenDebug {

class GUIDisplay {
public:
    struct GUIInfo {
        platform::TextStyle guiStyle;
        // Pixels, y down from the top.
        platform::GuiRect rect;
    };

    // Row index of a column whose rows are one font size apart; the font is
    // font percent of the screen height, each row 2 % of the screen high.
    static GUIInfo GetGUIInfo(int index, const glm::vec4& color, GUISide anchor, int font);

    static void MakeLabel(const std::string& text, int index);
    static void MakeLabel(const std::string& text, int index, const glm::vec4& color);
    static void MakeLabel(const std::string& text, int index, const glm::vec4& color, GUISide anchor);

    static constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine::ScreenDebug
