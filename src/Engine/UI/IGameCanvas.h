#pragma once

#include "Engine/UI/IPanel.h"

namespace Engine::UI {

// Shows and hides screens and remembers the one last switched to.
class IGameCanvas {
public:
    virtual ~IGameCanvas() = default;
    // The panel last switched to; null before the first switch or once it is destroyed.
    virtual IPanel* lastPanel() const = 0;
    virtual void ShowPanel(IPanel* panel) = 0;
    virtual void HidePanel(IPanel* panel) = 0;
    virtual void HideAllPanels() = 0;
};

}  // namespace Engine::UI
