#pragma once
// The game's canvas: the menu when the scene starts, the play screen once
// the level starts, and the win or lose screen a short delay after the
// level ends. Leaving a level always reloads the scene.

#include "Engine/DI/IDependency.h"
#include "Engine/ILevelCompleted.h"
#include "Engine/ILevelFailed.h"
#include "Engine/UI/GameCanvas.h"
#include "Main/UI/Panel.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeBuilder.h"

namespace Main::UI {

class MainCanvasManager : public Engine::UI::GameCanvas,
                          public Engine::ILevelCompleted,
                          public Engine::ILevelFailed,
                          public Engine::DI::IDependency {
public:
    static void Describe(platform::TypeBuilder<MainCanvasManager>& t) {
        t.Field("_menuPanel", &MainCanvasManager::_menuPanel)
            .Field("_playPanel", &MainCanvasManager::_playPanel)
            .Field("_losePanel", &MainCanvasManager::_losePanel)
            .Field("_winPanel", &MainCanvasManager::_winPanel)
            .Field("_timeAndShowWinLosePanel", &MainCanvasManager::_timeAndShowWinLosePanel)
            .Method("StartGame", &MainCanvasManager::StartGame)
            .Method("Next", &MainCanvasManager::Next)
            .Method("ReloadScene", &MainCanvasManager::ReloadScene);
    }

    void Inject() override;
    void OnEnable() override;
    void OnDisable() override;

    // Starts the level through the registered game starter, then shows the play screen.
    void StartGame();
    void LevelCompleted() override;
    void LevelFailed() override;
    void Next();
    void ReloadScene();

private:
    platform::Routine ShowAfterDelay(platform::Ref<Panel> panel);

    platform::Ref<Panel> _menuPanel;
    platform::Ref<Panel> _playPanel;
    platform::Ref<Panel> _losePanel;
    platform::Ref<Panel> _winPanel;
    // Delay between the end of a level and its result screen, in seconds of game time.
    float _timeAndShowWinLosePanel = 2.0f;
};

}  // namespace Main::UI
