#pragma once
// A screen of the game's canvas. Visible only once shown through Show(),
// whatever its object's active state when the scene starts.

#include "Engine/UI/IPanel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Main::UI {

class Panel : public platform::Behaviour, public IPanel {
public:

    bool isVisible() const override { return _isVisible; }
    // Marks the panel visible and activates its object.
    void Show() override;
    // Marks the panel hidden and deactivates its object.
    void Hide() override;

protected:
    void SetVisible(bool visible) { _isVisible = visible; }

private:
    bool _isVisible = false;
};

}  // namespace Main::UI
