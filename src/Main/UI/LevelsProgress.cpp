/*
 * Fills the menu's level strip by copying a template for each level number and marking the copies
 * as passed or current. Initialize derives the first number and the bar's fill from the player's
 * level; both go through StripIndex, so the cells and the bar agree on which strip is meant.
 */
#include "Main/UI/LevelsProgress.h"

#include <cmath>
#include <string>

#include "Main/UI/LevelInfoUI.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Main::UI {

namespace {
// Strip index, floor((p - 1) / n) with the division in single precision.
int32_t StripIndex(int32_t playerLevel, int32_t levelsLenght) {
    // Widened to 64 bits so that subtracting 1 cannot overflow. floor rounds down below zero too:
    // level 0 with 5 cells gives floor(-0.2) = -1.
    const float index = std::floor(static_cast<float>(static_cast<int64_t>(playerLevel) - 1) /
                                   static_cast<float>(levelsLenght));
    return static_cast<int32_t>(index);
}
}  // namespace

int32_t LevelsProgress::StripStart(int32_t playerLevel, int32_t levelsLenght) {
    // With 5 cells, levels 6 to 10 share index 1, so each of them gives 1 * 5 + 1 = 6.
    return StripIndex(playerLevel, levelsLenght) * levelsLenght + 1;
}

float LevelsProgress::ProgressFill(int32_t playerLevel, int32_t levelsLenght) {
    const int32_t a = StripIndex(playerLevel, levelsLenght);
    // Level 8 with 5 cells: a = 1 and (8 - 5 - 1) / 5 + 0.1 = 0.5. The first level of such a strip
    // gives 0.1, the last 0.9.
    return static_cast<float>(playerLevel - a * levelsLenght - 1) / static_cast<float>(levelsLenght) + 0.1f;
}

void LevelsProgress::Initialize(const Main::Level::ILevelsData& levelsData) {
    if (isInited) return;
    const int32_t p = levelsData.playerLevel();
    const int32_t n = _levelsLenght;
    // No strip without cells: the division below would have no meaning.
    if (n >= 1) {
        const int32_t first = StripStart(p, n);
        auto& runtime = platform::Runtime::Current();
        for (int32_t i = 0; i < n; ++i) {
            const int32_t number = first + i;
            // Without a template no cell is made, yet the bar is still filled after the loop.
            if (!_levelsImagesTemplate) break;
            platform::SceneObject& cell = runtime.Copy(*_levelsImagesTemplate, _contents.Get());
            auto* info = cell.FindComponent<LevelInfoUI>();
            if (!info) continue;
            if (info->levelText) info->levelText->SetText(std::to_string(number));
            if (number < p && info->previousObject) info->previousObject->SetActive(true);
            if (number == p && info->currentObject) info->currentObject->SetActive(true);
        }
        if (_progressImage) _progressImage->SetFillAmount(ProgressFill(p, n));
    }
    // Set even when n is below 1, so raising the length later does not make another call build the
    // strip.
    isInited = true;
}

}  // namespace Main::UI

PLATFORM_REGISTER_COMPONENT(Main::UI::LevelsProgress, "Main.UI.LevelsProgress")
PLATFORM_REGISTER_COMPONENT(Main::UI::LevelInfoUI, "Main.UI.LevelInfoUI")
