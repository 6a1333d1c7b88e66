#pragma once
// One box, button or label of an ad window, drawn in the immediate-mode GUI
// pass while its object is active and the view is initialised. Before each
// draw the shared button, box and label font sizes are set to 35 reference
// pixels scaled to the screen height (shared: other GUI drawing sees them).

#include "platform/core/Behaviour.h"
#include "platform/render/gui/ScreenGui.h"

namespace apps::adsview {

class GUIView : public platform::Behaviour {
public:
    bool isEnable() const { return _isEnable; }
    // Screen height in pixels / 1920, fixed when first computed.
    static float heightScaling();

    virtual void Initialize(const platform::GuiTextContent& content, const platform::GuiRect& rect);
    void OnGui() override;

    const platform::GuiRect& Rect() const { return _rect; }
    const platform::GuiTextContent& Content() const { return _content; }

protected:
    virtual void Draw() = 0;

    bool _isEnable = false;
    platform::GuiTextContent _content;
    platform::GuiRect _rect;
};

}  // namespace apps::adsview
