#pragma once
// An enemy hub's press controller: once the level has started it pauses a
// random time, presses, holds a random time and releases, for as long as it
// exists.

#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Logic::AddForce::ClickController {

class ArtificialIntelligenceClickController : public platform::Behaviour, public IClickController {
public:
    static void Describe(platform::TypeBuilder<ArtificialIntelligenceClickController>& t) {
        using Self = ArtificialIntelligenceClickController;
        t.Field("_minDelayBetweenSpawns", &Self::_minDelayBetweenSpawns)
            .Field("_maxDelayBetweenSpawns", &Self::_maxDelayBetweenSpawns)
            .Field("_minSpawnDelay", &Self::_minSpawnDelay)
            .Field("_maxSpawnDelay", &Self::_maxSpawnDelay);
    }

    platform::Callback<>& StartClick() override { return _startClick; }
    platform::Callback<>& EndClick() override { return _endClick; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Routine Spawner();

    platform::Callback<> _startClick;
    platform::Callback<> _endClick;
    // Seconds of the pause before each press.
    float _minDelayBetweenSpawns = 0.0f;
    float _maxDelayBetweenSpawns = 0.0f;
    // Seconds each press is held; the minimum is also the polling period
    // before the level starts.
    float _minSpawnDelay = 0.0f;
    float _maxSpawnDelay = 0.0f;
    platform::RoutineHandle _spawnerRoutine;
};

}  // namespace Codebase::Logic::AddForce::ClickController
