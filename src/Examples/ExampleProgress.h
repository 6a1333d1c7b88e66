#pragma once
// Level buttons of the ads and analytics scene: each reports a progress
// event for "Level<n>" and then asks for an automatic interstitial. The level
// number is kept in the preference "level id"; a win moves it on.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiText.h"

class ExampleProgress : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ExampleProgress>& t) {
        t.Field("currentLevel", &ExampleProgress::currentLevel)
            .Field("textLevel", &ExampleProgress::textLevel)
            .Method("MakeStart", &ExampleProgress::MakeStart)
            .Method("MakeWin", &ExampleProgress::MakeWin)
            .Method("MakeLose", &ExampleProgress::MakeLose);
    }

    static inline const std::string kLevelKey = "level id";

    void OnEnable() override;
    void MakeStart();
    void MakeWin();
    void MakeLose();

    int32_t CurrentLevel() const { return currentLevel; }

private:
    std::string LevelName() const { return "Level" + std::to_string(currentLevel); }
    void AskForInterstitial();

    int32_t currentLevel = 1;
    platform::Ref<platform::UiText> textLevel;  // shown by the scene, not written here
    double _startedAt = 0.0;                    // game seconds at MakeStart
};
