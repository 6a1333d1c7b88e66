/*
 * Reports the start, win and loss of a level to analytics and asks for an interstitial after each
 * report. MakeStart stamps the game time that MakeWin and MakeLose subtract to get the duration,
 * so it belongs before them. The level number is read from preferences on enable and written back
 * only by a win.
 */
#include "Examples/ExampleProgress.h"

#include <cstdio>

#include "apps/ADSManager.h"
#include "apps/EventsLogger.h"
#include "apps/ProgressCompletedInfo.h"
#include "apps/ProgressFailedInfo.h"
#include "apps/ProgressStartInfo.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/save/Preferences.h"

namespace {
constexpr const char* kDifficulty = "easy";
constexpr const char* kLevelType = "normal";
constexpr const char* kGameMode = "classic";

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", s);
    return text;
}
}  // namespace

// The present value is passed as the default, so without a saved level the field keeps its own
// number.
void ExampleProgress::OnEnable() { currentLevel = platform::Preferences::GetInt(kLevelKey, currentLevel); }

void ExampleProgress::MakeStart() {
    _startedAt = GetRuntime().GetTime().GameTime();
    apps::EventsLogger::ProgressStartEvent(
        apps::ProgressStartInfo(currentLevel, LevelName(), currentLevel, kDifficulty, 0, false, kLevelType, kGameMode));
    AskForInterstitial();
}

void ExampleProgress::MakeWin() {
    const std::string time = Seconds(GetRuntime().GetTime().GameTime() - _startedAt);
    apps::EventsLogger::ProgressCompletedEvent(apps::ProgressCompletedInfo(
        currentLevel, LevelName(), currentLevel, kDifficulty, 0, false, kLevelType, kGameMode, time, 100, 0));
    // Raised only after the report, so the event names the level just won: winning level 3 reports
    // "Level3" and stores 4.
    ++currentLevel;
    platform::Preferences::SetInt(kLevelKey, currentLevel);
    AskForInterstitial();
}

// Leaves the level number as it is, so the next start reports the same level again.
void ExampleProgress::MakeLose() {
    const std::string time = Seconds(GetRuntime().GetTime().GameTime() - _startedAt);
    apps::EventsLogger::ProgressFailedEvent(apps::ProgressFailedInfo(
        currentLevel, LevelName(), currentLevel, kDifficulty, 0, false, kLevelType, kGameMode, time, "0", 0, 0));
    AskForInterstitial();
}

void ExampleProgress::AskForInterstitial() { apps::ADSManager::AutoShowInterstitial("OnFinished"); }

PLATFORM_REGISTER_COMPONENT(ExampleProgress, "ExampleProgress")
