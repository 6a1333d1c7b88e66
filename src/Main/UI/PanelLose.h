#pragma once

#include "Main/UI/Panel.h"

namespace Main::UI {

// The lose screen; its retry button reloads the scene.
class PanelLose : public Panel {
public:
    static void Describe(platform::TypeBuilder<PanelLose>& t) {
        t.Method("ReloadScene", &PanelLose::ReloadScene);
    }
    void ReloadScene();
};

}  // namespace Main::UI
