#pragma once

#include <functional>

#include "apps/adsview/GUIView.h"

namespace apps::adsview {

// A button; its callback runs in the GUI pass in which it is clicked.
class GUIButton : public GUIView {
public:
    using GUIView::Initialize;
    void Initialize(const platform::GuiTextContent& content, const platform::GuiRect& rect,
                    std::function<void()> onClick) {
        GUIView::Initialize(content, rect);
        _onClick = std::move(onClick);
    }

protected:
    void Draw() override {
        if (platform::ScreenGui::Button(_rect, _content) && _onClick) _onClick();
    }

private:
    std::function<void()> _onClick;
};

}  // namespace apps::adsview
