#pragma once

#include "Main/UI/Panel.h"

namespace Main::UI {

// The win screen; its next-level button reloads the scene, which then
// shows the next level of the saved progress.
class PanelWin : public Panel {
public:
    static void Describe(platform::TypeBuilder<PanelWin>& t) {
        t.Method("NextLevel", &PanelWin::NextLevel);
    }
    void NextLevel();
};

}  // namespace Main::UI
