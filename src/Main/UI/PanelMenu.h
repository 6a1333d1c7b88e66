#pragma once
// The menu screen. It is already active when the scene starts: showing it
// marks it visible and builds the level strip, without activating it.

#include "Engine/DI/Binding.h"
#include "Main/Level/ILevelsData.h"
#include "Main/UI/LevelsProgress.h"
#include "Main/UI/Panel.h"
#include "platform/core/Ref.h"

namespace Main::UI {

class MainCanvasManager;

class PanelMenu : public Panel {
public:
    static void Describe(platform::TypeBuilder<PanelMenu>& t);

    // No level progress registered: null-reference error.
    void Show() override;
    // Starts the level through the canvas manager (button or tap field).
    void StartGame();

private:
    platform::Ref<MainCanvasManager> m_MainCanvasManager;
    platform::Ref<LevelsProgress> m_LevelsProgress;
    Engine::DI::Binding<Main::Level::ILevelsData> m_LevelsData;
};

}  // namespace Main::UI
