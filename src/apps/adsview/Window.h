#pragma once
// A group of views on one scene object, shown and hidden together. The
// object survives scene loads; its views draw only while it is shown.

#include <string>

#include "apps/adsview/GUIText.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace apps::adsview {

class Window {
public:
    // Adds the label that shows the placement name, then hides the window.
    // A null object raises the null-argument error.
    explicit Window(platform::SceneObject* windowObject);

    bool isEnable() const { return _isEnable; }
    // Null once the object is destroyed.
    platform::SceneObject* windowObject() const { return _windowObject.Get(); }

    void ShowWindow(const std::string& placementName);
    void HideWindow();

private:
    bool _isEnable = false;
    platform::Ref<GUIText> _text;
    platform::Ref<platform::SceneObject> _windowObject;
};

}  // namespace apps::adsview
