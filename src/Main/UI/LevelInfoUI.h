#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiText.h"

namespace Main::UI {

// One cell of the menu's level strip: its number, and the marks of a passed
// level and of the current level (each may be absent).
class LevelInfoUI : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<LevelInfoUI>& t) {
        t.Field("levelText", &LevelInfoUI::levelText)
            .Field("previousObject", &LevelInfoUI::previousObject)
            .Field("currentObject", &LevelInfoUI::currentObject);
    }

    platform::Ref<platform::UiText> levelText;
    platform::Ref<platform::SceneObject> previousObject;
    platform::Ref<platform::SceneObject> currentObject;
};

}  // namespace Main::UI
