#pragma once

#include "apps/adsview/GUIView.h"

namespace apps::adsview {

// A box with its content, in its rectangle.
class GUIBox : public GUIView {
protected:
    void Draw() override { platform::ScreenGui::Box(_rect, _content); }
};

}  // namespace apps::adsview
