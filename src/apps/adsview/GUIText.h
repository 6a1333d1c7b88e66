/*
 * A GUI view that draws changeable text. Initialize prepares the style, SetText replaces the text
 * at any time, and the next draw uses both.
 */
#pragma once

#include <string>

#include "apps/adsview/GUIView.h"

namespace apps::adsview {

// A label centred in its rectangle, at the shared label font size.
class GUIText : public GUIView {
public:
    void Initialize(const platform::GuiTextContent& content, const platform::GuiRect& rect) override {
        GUIView::Initialize(content, rect);
        _style = platform::TextStyle{};
        _style.alignment = platform::TextAnchor::MiddleCenter;
    }
    void Initialize(const platform::GuiTextContent& content, const platform::GuiRect& rect, const std::string& text) {
        // Resets the style and rectangle but leaves the text alone, so the text is set afterwards.
        Initialize(content, rect);
        _text = text;
    }
    void SetText(const std::string& text) { _text = text; }
    const std::string& Text() const { return _text; }

protected:
    void Draw() override {
        // Read at each draw, because OnGui sets the shared size just before calling Draw.
        _style.fontSize = platform::ScreenGui::Styles().label.fontSize;
        platform::ScreenGui::Label(_rect, _text, _style);
    }

private:
    std::string _text;
    platform::TextStyle _style;
};

}  // namespace apps::adsview
