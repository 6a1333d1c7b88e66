/*
 * Turns level starts, losses and wins into analytics events. MakeStarted() has to run first, since
 * it binds the level data and level group that CurrentLevel() reads. Each report then builds a
 * fresh description of the level from the progress at that moment, and the two endings add the
 * level timer as text.
 */
#include "Main/GameEventCollector.h"

#include <cstdio>

#include "Engine/DI/DIContainer.h"
#include "Engine/Timer.h"
#include "apps/ADSManager.h"
#include "apps/EventsLogger.h"
#include "platform/core/TypeRegistry.h"

using Engine::DI::DIContainer;

void GameEventCollector::OnCreate() { apps::ADSManager::DisplayBanner(); }

void GameEventCollector::Inject() { DIContainer::Register<IGameEventCollector>(this); }

// The value is rounded to seven significant digits, so 123.456789 gives "123.4568" and trailing
// zeros are dropped.
std::string GameEventCollector::FormatTime(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(seconds));
    return buf;
}

apps::ProgressStartInfo GameEventCollector::CurrentLevel() const {
    const int playerLevel = _levelData->playerLevel();
    const int idLevel = _levelData->idLevel();
    const int total = _levelsGroup->totalLevels();
    // The loop number is a whole division: player level 7 with 3 levels gives 2. With no levels it
    // is 0, which avoids dividing by zero.
    return apps::ProgressStartInfo(playerLevel, "level_" + std::to_string(idLevel), idLevel, "easy",
                                   total == 0 ? 0 : playerLevel / total, playerLevel != idLevel, "standard",
                                   "standard");
}

void GameEventCollector::MakeStarted() {
    _levelData = DIContainer::GetBindingAsSingle<Main::Level::ILevelsData>();
    _levelsGroup = DIContainer::GetBindingAsSingle<Main::Level::ILevelsGroup>();
    apps::EventsLogger::ProgressStartEvent(CurrentLevel());
}

void GameEventCollector::MakeLose(int reason) {
    const apps::ProgressStartInfo l = CurrentLevel();
    apps::EventsLogger::ProgressFailedEvent(apps::ProgressFailedInfo(
        l.playerLevel, l.levelName, l.levelCount, l.difficulty, l.levelLoop, l.isRandom, l.levelType, l.gameMode,
        FormatTime(Engine::Timer::levelTimer()), std::to_string(reason), 0, 0));
}

void GameEventCollector::MakeWin() {
    const apps::ProgressStartInfo l = CurrentLevel();
    apps::EventsLogger::ProgressCompletedEvent(apps::ProgressCompletedInfo(
        l.playerLevel, l.levelName, l.levelCount, l.difficulty, l.levelLoop, l.isRandom, l.levelType, l.gameMode,
        FormatTime(Engine::Timer::levelTimer()), 100, 0));
}

PLATFORM_REGISTER_COMPONENT(GameEventCollector, "GameEventCollector")
