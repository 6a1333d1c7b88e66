#pragma once
// The menu's level strip: _levelsLenght cells around the player's level and
// a bar that shows how far into the strip the player is. Built once per
// scene.

#include <cstdint>

#include "Main/Level/ILevelsData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiImage.h"

namespace Main::UI {

class LevelsProgress : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<LevelsProgress>& t) {
        t.Field("_levelsImagesTemplate", &LevelsProgress::_levelsImagesTemplate)
            .Field("_contents", &LevelsProgress::_contents)
            .Field("_progressImage", &LevelsProgress::_progressImage)
            .Field("_levelsLenght", &LevelsProgress::_levelsLenght)
            .Field("isInited", &LevelsProgress::isInited);
    }

    // Builds the strip for the player's level; nothing when already built.
    // A strip of fewer than one cell builds nothing and leaves the bar alone.
    void Initialize(const Main::Level::ILevelsData& levelsData);

    // First level number of the strip that holds playerLevel.
    static int32_t StripStart(int32_t playerLevel, int32_t levelsLenght);
    // Fill of the bar for playerLevel, (p - a*n - 1) / n + 0.1.
    static float ProgressFill(int32_t playerLevel, int32_t levelsLenght);

    bool IsInited() const { return isInited; }

private:
    // Template of one cell; must carry a LevelInfoUI.
    platform::Ref<platform::SceneObject> _levelsImagesTemplate;
    platform::Ref<platform::SceneObject> _contents;
    platform::Ref<platform::UiImage> _progressImage;
    // Cells per strip. [Limit: >= 1 to build anything]
    int32_t _levelsLenght = 5;
    bool isInited = false;
};

}  // namespace Main::UI
