/*
 * Moves a level from started to one of two endings and tells the other services about it.
 * MakeStarted() binds the level data and the collector, while MakeFailed() and MakeCompleted()
 * share Finish(), passing it their flag, their statue and what to report and record.
 */
#include "Main/GameManager.h"

#include "Engine/DI/DIContainer.h"
#include "Engine/Input/ControllerInputs.h"
#include "Main/LevelStatueCompleted.h"
#include "Main/LevelStatueFailed.h"
#include "Main/LevelStatueStarted.h"
#include "platform/core/TypeRegistry.h"

using Engine::DI::DIContainer;

GameManager::GameManager()
    : _startStatue(std::make_unique<Main::LevelStatueStarted>()),
      _failedStatue(std::make_unique<Main::LevelStatueFailed>()),
      _completedStatue(std::make_unique<Main::LevelStatueCompleted>()) {}

GameManager::~GameManager() = default;

void GameManager::OnInitialize() {
    // The flags are static, so without this reset a finished level would make Finish() return
    // early in the next scene.
    s_IsStarted = false;
    s_IsCompleted = false;
    s_IsFailed = false;
}

void GameManager::Inject() {
    DIContainer::RegisterAsSingle<Engine::IMakeStarted>(this);
    DIContainer::RegisterAsSingle<Engine::IMakeFailed>(this);
    DIContainer::RegisterAsSingle<Engine::IMakeCompleted>(this);
}

void GameManager::MakeStarted() {
    m_LevelData = DIContainer::GetBindingAsSingle<Main::Level::ILevelsData>();
    s_IsStarted = true;
    _gameEventCollector = DIContainer::AsSingleton(DIContainer::Bind<IGameEventCollector>());
    // A game without analytics still plays: nothing to report to.
    if (IGameEventCollector* collector = _gameEventCollector.Get()) collector->MakeStarted();
    SwitchToStatue(_startStatue.get());
}

template <class Report, class Record>
void GameManager::Finish(bool& flag, Engine::IGameStatue& statue, Report report, Record record) {
    // A level can end before MakeStarted() has bound the data, and record() below needs it.
    if (m_LevelData == nullptr) m_LevelData = DIContainer::GetBindingAsSingle<Main::Level::ILevelsData>();
    // A win after a loss, or a repeated call, stops here, so progress is recorded once.
    if (isFinished()) return;
    flag = true;
    Engine::Input::ControllerInputs::s_EnableInputs = false;
    // Never report to a missing collector (a level ended before it started,
    // or no analytics in this game); the other steps still run.
    if (IGameEventCollector* collector = _gameEventCollector.Get()) report(*collector);
    // Recording comes after the report because LevelCompleted() advances the progress that the
    // collector reads; in the other order a win would be reported for the next level.
    record(*m_LevelData);
    SwitchToStatue(&statue);
}

void GameManager::MakeFailed() {
    Finish(
        s_IsFailed, *_failedStatue, [](IGameEventCollector& c) { c.MakeLose(0); },
        [](Main::Level::ILevelsData& d) { d.LevelFailed(); });
}

void GameManager::MakeCompleted() {
    Finish(
        s_IsCompleted, *_completedStatue, [](IGameEventCollector& c) { c.MakeWin(); },
        [](Main::Level::ILevelsData& d) { d.LevelCompleted(); });
}

PLATFORM_REGISTER_COMPONENT(GameManager, "GameManager")
