// The reload buttons of the play, win and lose screens, and the play
// screen's level number.
#include "Engine/DI/DIContainer.h"
#include "Main/GameScenes.h"
#include "Main/Level/ILevelsData.h"
#include "Main/UI/PanelLose.h"
#include "Main/UI/PanelPlay.h"
#include "Main/UI/PanelWin.h"
#include "platform/core/TypeRegistry.h"

namespace Main::UI {

std::string PanelPlay::LevelText(int playerLevel) {
    // The padding sits in the prefix, so larger numbers keep all their digits: 123 gives "LEVEL
    // 123".
    return (playerLevel < 10 ? "LEVEL 0" : "LEVEL ") + std::to_string(playerLevel);
}

void PanelPlay::OnStart() {
    // The level data and the label are both required, and a missing one throws before any text is
    // written. The number is read only here, so the label does not follow a later change of level.
    auto* levelsData = Engine::DI::DIContainer::GetAsSingle<Main::Level::ILevelsData>();
    if (!levelsData) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    if (!_textLevel) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    _textLevel->SetText(LevelText(levelsData->playerLevel()));
}

// The three handlers make the same call, so going on and retrying differ only in the progress the
// level data holds by then.
void PanelPlay::ReloadScene() { GameScenes::ReloadScene(false); }
void PanelWin::NextLevel() { GameScenes::ReloadScene(false); }
void PanelLose::ReloadScene() { GameScenes::ReloadScene(false); }

}  // namespace Main::UI

PLATFORM_REGISTER_COMPONENT(Main::UI::PanelPlay, "Main.UI.PanelPlay")
PLATFORM_REGISTER_COMPONENT(Main::UI::PanelWin, "Main.UI.PanelWin")
PLATFORM_REGISTER_COMPONENT(Main::UI::PanelLose, "Main.UI.PanelLose")
