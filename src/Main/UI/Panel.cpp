/*
 * Show and Hide set the visible flag and the object's active state together.
 */
#include "Main/UI/Panel.h"

#include "platform/core/SceneObject.h"

namespace Main::UI {

void Panel::Show() {
    _isVisible = true;
    Owner().SetActive(true);
}

void Panel::Hide() {
    _isVisible = false;
    Owner().SetActive(false);
}

}  // namespace Main::UI
