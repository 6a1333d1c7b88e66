#pragma once
// The bridge from the game to ads and analytics: asks for the banner when it
// is created, and reports level starts, losses and wins, built from the level
// progress, through the event logger. Registers itself in the container's
// list for IGameEventCollector when the scene's injector runs.

#include <string>

#include "Engine/DI/Binding.h"
#include "Engine/DI/IDependency.h"
#include "Main/IGameEventCollector.h"
#include "Main/Level/ILevelsData.h"
#include "Main/Level/ILevelsGroup.h"
#include "apps/ProgressStartInfo.h"
#include "platform/core/Behaviour.h"

class GameEventCollector : public platform::Behaviour, public IGameEventCollector, public Engine::DI::IDependency {
public:
    void OnCreate() override;
    void Inject() override;

    // Takes the level services from the container's single slots; missing
    // ones fail with the null-reference error.
    void MakeStarted() override;
    // Reported as a failed level with reason text the code in decimal,
    // progress 0 and continue 0.
    void MakeLose(int reason) override;
    // Reported as a completed level with progress 100 and continue 0.
    void MakeWin() override;

    // Seconds in the general format with at most seven significant digits (12.5 -> "12.5").
    static std::string FormatTime(float seconds);

private:
    apps::ProgressStartInfo CurrentLevel() const;

    Engine::DI::Binding<Main::Level::ILevelsData> _levelData;
    Engine::DI::Binding<Main::Level::ILevelsGroup> _levelsGroup;
};
