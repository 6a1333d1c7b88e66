/*
 * Shows and hides panels while keeping a list of those on screen; a panel's own isVisible()
 * decides whether a single show or hide does anything. SwitchPanel is built from those two steps
 * and remembers its target.
 */
#include "Engine/UI/GameCanvas.h"

#include "platform/core/Exceptions.h"

namespace Engine::UI {

namespace {
void RequirePanel(const IPanel* panel) {
    if (!panel) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
}
}  // namespace

void GameCanvas::ShowPanel(IPanel* panel) {
    RequirePanel(panel);
    if (panel->isVisible()) return;
    panel->Show();
    m_ShowingPanels.emplace_back(panel);
}

void GameCanvas::HidePanel(IPanel* panel) {
    RequirePanel(panel);
    if (!panel->isVisible()) return;
    panel->Hide();
    // The list holds bindings, so the panel is wrapped in one to be compared. The loop stops after
    // erasing because the iterator is then invalid.
    const DI::Binding<IPanel> key(panel);
    for (auto it = m_ShowingPanels.begin(); it != m_ShowingPanels.end(); ++it) {
        if (it->SameAs(key)) {
            m_ShowingPanels.erase(it);
            break;
        }
    }
}

void GameCanvas::SwitchPanel(IPanel* switchToPanel) {
    RequirePanel(switchToPanel);
    if (IPanel* last = _lastPanel.Get()) HidePanel(last);
    _lastPanel = DI::Binding<IPanel>(switchToPanel);
    ShowPanel(switchToPanel);
}

void GameCanvas::HideAllPanels() {
    // Hide() of one panel may not touch the list: walk a copy.
    const std::vector<DI::Binding<IPanel>> showing = std::move(m_ShowingPanels);
    // Emptied before the first Hide(), so a panel shown from within one is listed afresh and stays
    // listed.
    m_ShowingPanels.clear();
    for (const auto& entry : showing) {
        if (IPanel* panel = entry.Get()) panel->Hide();
    }
}

}  // namespace Engine::UI
