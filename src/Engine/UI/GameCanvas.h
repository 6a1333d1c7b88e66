#pragma once
// Base of the game's canvases: shows panels, hides them, and switches from
// the last panel to another. Panels are components, held weakly: a panel
// destroyed while listed is skipped.

#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/UI/IGameCanvas.h"
#include "platform/core/Behaviour.h"

namespace Engine::UI {

class GameCanvas : public platform::Behaviour, public IGameCanvas {
public:
    IPanel* lastPanel() const override { return _lastPanel.Get(); }

    // Null: null-reference error. An already visible panel stays as it is.
    void ShowPanel(IPanel* panel) override;
    // Null: null-reference error. A panel that is not visible is left alone.
    void HidePanel(IPanel* panel) override;
    // Hides the last panel (if any), then shows the given one and makes it the last.
    void SwitchPanel(IPanel* switchToPanel);
    // Hides every listed panel that still exists; the last panel is kept.
    void HideAllPanels() override;

    // Panels shown through this canvas, in the order shown.
    const std::vector<DI::Binding<IPanel>>& ShowingPanels() const { return m_ShowingPanels; }

private:
    std::vector<DI::Binding<IPanel>> m_ShowingPanels;
    DI::Binding<IPanel> _lastPanel;
};

}  // namespace Engine::UI
