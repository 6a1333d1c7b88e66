#pragma once
// The one object that switches the level between started, failed and
// completed. Callers reach it through the container singles IMakeStarted,
// IMakeFailed and IMakeCompleted. The outcome flags are process-wide and are
// cleared when the manager of a new scene load is created.

#include <memory>

#include "Engine/CoreManager.h"
#include "Engine/DI/Binding.h"
#include "Engine/DI/IDependency.h"
#include "Engine/IGameStatue.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "Engine/IMakeStarted.h"
#include "Main/IGameEventCollector.h"
#include "Main/Level/ILevelsData.h"

class GameManager : public Engine::CoreManager<GameManager>,
                    public Engine::IMakeStarted,
                    public Engine::IMakeFailed,
                    public Engine::IMakeCompleted,
                    public Engine::DI::IDependency {
public:
    GameManager();
    ~GameManager() override;

    static bool IsStarted() { return s_IsStarted; }
    static bool IsCompleted() { return s_IsCompleted; }
    static bool IsFailed() { return s_IsFailed; }
    static bool isFinished() { return s_IsFailed || s_IsCompleted; }
    static bool IsPlaying() { return s_IsStarted && !isFinished(); }

    void MakeStarted() override;
    void MakeFailed() override;
    void MakeCompleted() override;
    void Inject() override;

protected:
    void OnInitialize() override;

private:
    // Shared end of a level; the first outcome of a level wins.
    template <class Report, class Record>
    void Finish(bool& flag, Engine::IGameStatue& statue, Report report, Record record);

    static inline bool s_IsStarted = false;
    static inline bool s_IsCompleted = false;
    static inline bool s_IsFailed = false;

    std::unique_ptr<Engine::IGameStatue> _startStatue;
    std::unique_ptr<Engine::IGameStatue> _failedStatue;
    std::unique_ptr<Engine::IGameStatue> _completedStatue;
    Engine::DI::Binding<IGameEventCollector> _gameEventCollector;
    Engine::DI::Binding<Main::Level::ILevelsData> m_LevelData;
};
