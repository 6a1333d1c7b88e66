#pragma once

#include <string>

#include "Main/UI/Panel.h"
#include "platform/core/Ref.h"
#include "platform/render/ui/UiText.h"

namespace Main::UI {

// The play screen: the level number, and a restart button.
class PanelPlay : public Panel {
public:
    static void Describe(platform::TypeBuilder<PanelPlay>& t) {
        t.Field("_textLevel", &PanelPlay::_textLevel).Method("ReloadScene", &PanelPlay::ReloadScene);
    }

    // Writes the level number the first time the screen runs.
    void OnStart() override;
    void ReloadScene();

    // "LEVEL 07" for level 7, "LEVEL 12" for level 12.
    static std::string LevelText(int playerLevel);

private:
    platform::Ref<platform::UiText> _textLevel;
};

}  // namespace Main::UI
