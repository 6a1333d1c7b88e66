/*
 * Switches the canvas between its panels on button presses and level events, and implements the
 * menu panel that starts the level. OnEnable switches to the menu, which builds the level strip
 * when shown; the menu's StartGame forwards to the canvas, which starts the level and switches to
 * the play panel. The end of the level reaches LevelCompleted or LevelFailed through the
 * GameStatue subscriptions, and each starts a routine that brings up its own panel after the
 * delay.
 */
#include "Main/UI/MainCanvasManager.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/GameStatue.h"
#include "Engine/IMakeStarted.h"
#include "Engine/UI/IGameCanvas.h"
#include "Main/GameScenes.h"
#include "Main/UI/PanelMenu.h"
#include "platform/core/TypeRegistry.h"

namespace Main::UI {

// Registered under the interface, so code that asks the container for an IGameCanvas does not need
// this class.
void MainCanvasManager::Inject() { Engine::DI::DIContainer::RegisterAsSingle<Engine::UI::IGameCanvas>(this); }

void MainCanvasManager::OnEnable() {
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(this);
    Engine::GameStatue<Engine::ILevelFailed>::Subscribe(this);
    SwitchPanel(_menuPanel.Get());
}

void MainCanvasManager::OnDisable() {
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(this);
    Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(this);
    // A pending result screen belongs to this canvas being shown.
    StopAllRoutines();
}

void MainCanvasManager::StartGame() {
    auto* starter = Engine::DI::DIContainer::GetAsSingle<Engine::IMakeStarted>();
    // Checked before anything changes: without a starter the current panel stays up.
    if (!starter) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    starter->MakeStarted();
    SwitchPanel(_playPanel.Get());
}

// The panel is taken by value because the coroutine outlives the call that started it; a reference
// parameter could dangle after the wait.
platform::Routine MainCanvasManager::ShowAfterDelay(platform::Ref<Panel> panel) {
    co_await platform::Wait(_timeAndShowWinLosePanel);
    SwitchPanel(panel.Get());
}

void MainCanvasManager::LevelCompleted() { StartRoutine(ShowAfterDelay(_winPanel)); }
void MainCanvasManager::LevelFailed() { StartRoutine(ShowAfterDelay(_losePanel)); }

void MainCanvasManager::Next() { GameScenes::ReloadScene(false); }
void MainCanvasManager::ReloadScene() { GameScenes::ReloadScene(false); }

void PanelMenu::Describe(platform::TypeBuilder<PanelMenu>& t) {
    t.Field("m_MainCanvasManager", &PanelMenu::m_MainCanvasManager)
        .Field("m_LevelsProgress", &PanelMenu::m_LevelsProgress)
        .Method("StartGame", &PanelMenu::StartGame);
}

void PanelMenu::Show() {
    SetVisible(true);
    // Looked up on the first showing and kept. After a failed lookup the binding is still empty,
    // so the next showing tries again.
    if (m_LevelsData == nullptr) {
        m_LevelsData = Engine::DI::DIContainer::GetBindingAsSingle<Main::Level::ILevelsData>();
        if (m_LevelsData == nullptr)
            throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    }
    if (!m_LevelsProgress) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    // Later showings reach this call too; Initialize then returns at once because the strip is
    // built.
    m_LevelsProgress->Initialize(*m_LevelsData);
}

void PanelMenu::StartGame() {
    if (!m_MainCanvasManager) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    m_MainCanvasManager->StartGame();
}

}  // namespace Main::UI

PLATFORM_REGISTER_COMPONENT(Main::UI::MainCanvasManager, "Main.UI.MainCanvasManager")
PLATFORM_REGISTER_COMPONENT(Main::UI::PanelMenu, "Main.UI.PanelMenu")
