/*
 * Drives a hub without a player: one endless routine, started at creation and stopped at
 * destruction, raises press start and press end in turn through the callbacks of IClickController.
 */
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"

#include "Main/GameManager.h"
#include "platform/core/Runtime.h"

namespace Codebase::Logic::AddForce::ClickController {

void ArtificialIntelligenceClickController::OnCreate() { _spawnerRoutine = StartRoutine(Spawner()); }

void ArtificialIntelligenceClickController::OnDestroy() { StopRoutine(_spawnerRoutine); }

platform::Routine ArtificialIntelligenceClickController::Spawner() {
    platform::Random& random = GetRuntime().GetRandom();
    for (;;) {
        // Tested only at the top of a cycle. Once past it, the press and its release both follow
        // even if the game stops counting as started meanwhile.
        if (!GameManager::IsStarted()) {
            co_await platform::Wait(_minSpawnDelay);
            continue;
        }
        co_await platform::Wait(random.Range(_minDelayBetweenSpawns, _maxDelayBetweenSpawns));
        _startClick.Invoke();
        co_await platform::Wait(random.Range(_minSpawnDelay, _maxSpawnDelay));
        _endClick.Invoke();
    }
}

}  // namespace Codebase::Logic::AddForce::ClickController

PLATFORM_REGISTER_COMPONENT(Codebase::Logic::AddForce::ClickController::ArtificialIntelligenceClickController,
                            "Codebase.Logic.AddForce.ClickController.ArtificialIntelligenceClickController")
