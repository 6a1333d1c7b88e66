#pragma once
// One hub's power growth: while a press is held the power rises from 1 by
// AddedForce every TimeBetweenIncrease seconds up to the cap, and every step
// is published (the capped value keeps being published until the release).

#include <cstdint>
#include <memory>

#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Codebase::Data {
class LevelPowerSettings;
}
namespace Codebase::Logic {
class IRoutineRunner;
}
namespace Codebase::Logic::AddForce::ClickController {
class IClickController;
}

namespace Codebase::Logic::AddForce::PowerEnhancer {

class PowerEnhancer : public IPowerEnhancer, public std::enable_shared_from_this<PowerEnhancer> {
public:
    // Subscribes to the controller's press start and end at once, so the
    // enhancer's handlers run before those of anything subscribed later.
    static std::shared_ptr<PowerEnhancer> Create(platform::Ref<IRoutineRunner> routineRunner,
                                                 ClickController::IClickController* clickController,
                                                 const Data::LevelPowerSettings& levelPowerSettings);
    ~PowerEnhancer() override;

    platform::Callback<int32_t>& ChangedPower() override { return _changedPower; }
    platform::Callback<float>& ChangedPowerFloat() override { return _changedPowerFloat; }

    void StartedIncrease();
    void EndIncrease();
    // Removes both press subscriptions.
    void Dispose();

    bool IsIncrease() const { return _isIncrease; }
    float CurrentPower() const { return _currentPower; }
    int32_t MaxPower() const { return _maxPower; }

private:
    PowerEnhancer(platform::Ref<IRoutineRunner> routineRunner, ClickController::IClickController* clickController,
                  const Data::LevelPowerSettings& levelPowerSettings);
    void OnStartClick();
    void OnEndClick();
    platform::Routine Increase();

    platform::Ref<IRoutineRunner> _routineRunner;
    float _timeBetweenIncrease = 0.02f;
    float _addedForce = 0.02f;
    int32_t _maxPower = 0;
    float _currentPower = 0.0f;
    bool _isIncrease = false;
    ClickController::IClickController* _clickController = nullptr;
    // Set when the controller is an engine object, so a destroyed one is never touched.
    std::shared_ptr<platform::LifeToken> _clickControllerLife;
    platform::RoutineHandle _increaseRoutine;
    platform::Callback<int32_t> _changedPower;
    platform::Callback<float> _changedPowerFloat;
};

}  // namespace Codebase::Logic::AddForce::PowerEnhancer
