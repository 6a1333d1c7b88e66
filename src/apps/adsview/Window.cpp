/*
 * Ties a scene object and its text label into a window that is switched on and off as one. The
 * constructor builds the label and ends hidden; after that, showing and hiding change the text,
 * the flag and the object's active state together.
 */
#include "apps/adsview/Window.h"

#include "apps/adsview/GUIBox.h"
#include "apps/adsview/GUIButton.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace apps::adsview {

Window::Window(platform::SceneObject* windowObject) {
    if (!windowObject) throw platform::ArgumentNullException("windowObject has a null value!...");
    _windowObject = windowObject;
    platform::Runtime& rt = windowObject->GetRuntime();
    rt.KeepAcrossLoads(*windowObject);
    auto& text = windowObject->AddComponent<GUIText>();
    const platform::Device& device = rt.GetDevice();
    // Integer halves give the screen centre, 540 for a width of 1081; the rectangle has no size of
    // its own.
    text.Initialize({}, {static_cast<float>(device.ScreenWidth() / 2), static_cast<float>(device.ScreenHeight() / 2), 0, 0});
    _text = &text;
    // Comes last because it needs both references set.
    HideWindow();
}

void Window::ShowWindow(const std::string& placementName) {
    // The label and the object may already be destroyed, so each is checked; the flag changes
    // regardless.
    if (GUIText* t = _text.Get()) t->SetText(placementName);
    _isEnable = true;
    if (platform::SceneObject* o = _windowObject.Get()) o->SetActive(true);
}

void Window::HideWindow() {
    if (GUIText* t = _text.Get()) t->SetText("");
    _isEnable = false;
    if (platform::SceneObject* o = _windowObject.Get()) o->SetActive(false);
}

}  // namespace apps::adsview

PLATFORM_REGISTER_COMPONENT(apps::adsview::GUIBox, "apps.adsview.GUIBox")
PLATFORM_REGISTER_COMPONENT(apps::adsview::GUIButton, "apps.adsview.GUIButton")
PLATFORM_REGISTER_COMPONENT(apps::adsview::GUIText, "apps.adsview.GUIText")
