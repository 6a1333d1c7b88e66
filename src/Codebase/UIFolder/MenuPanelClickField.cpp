/*
 * Turns a pointer press on this element into a start of the game; the position and button of the
 * press play no part.
 */
#include "Codebase/UIFolder/MenuPanelClickField.h"

#include "Main/UI/PanelMenu.h"

namespace Codebase::UIFolder {

void MenuPanelClickField::Describe(platform::TypeBuilder<MenuPanelClickField>& t) {
    t.Field("_panelMenu", &MenuPanelClickField::_panelMenu);
}

void MenuPanelClickField::OnPointerDown(const platform::UiPointerEventData&) { _panelMenu->StartGame(); }

}  // namespace Codebase::UIFolder

PLATFORM_REGISTER_COMPONENT(Codebase::UIFolder::MenuPanelClickField, "Codebase.UIFolder.MenuPanelClickField")
