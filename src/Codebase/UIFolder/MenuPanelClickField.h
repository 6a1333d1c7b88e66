#pragma once
// The menu's full-screen tap field: a press on it starts the level. It
// answers the UI event system's pointer-down, not the game's pointer events.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiEvents.h"

namespace Main::UI {
class PanelMenu;
}

namespace Codebase::UIFolder {

class MenuPanelClickField : public platform::Behaviour, public platform::IUiPointerDownHandler {
public:
    static void Describe(platform::TypeBuilder<MenuPanelClickField>& t);

    void OnPointerDown(const platform::UiPointerEventData& data) override;

private:
    platform::Ref<Main::UI::PanelMenu> _panelMenu;
};

}  // namespace Codebase::UIFolder
