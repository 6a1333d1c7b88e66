/*
 * Grows one hub's power while a press is held and publishes each step through two events, one
 * rounded and one raw. Press start and end arrive from the click controller: the start resets the
 * power and launches the Increase routine on the runner, the end stops it. Objects are made
 * through Create, because the subscriptions and Dispose need a shared_ptr that already owns the
 * enhancer.
 */
#include "Codebase/Logic/AddForce/PowerEnhancer/PowerEnhancer.h"

#include <algorithm>
#include <cmath>

#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Codebase/Logic/IRoutineRunner.h"

namespace Codebase::Logic::AddForce::PowerEnhancer {

namespace {
// Nearest integer, halfway values to the even neighbour (2.5 -> 2, 3.5 -> 4).
int32_t RoundHalfToEven(float value) {
    const float r = std::nearbyint(value);  // default rounding mode: to nearest, ties to even
    return static_cast<int32_t>(r);
}
}  // namespace

PowerEnhancer::PowerEnhancer(platform::Ref<IRoutineRunner> routineRunner,
                             ClickController::IClickController* clickController,
                             const Data::LevelPowerSettings& levelPowerSettings)
    : _routineRunner(std::move(routineRunner)),
      _timeBetweenIncrease(levelPowerSettings.TimeBetweenIncrease),
      _addedForce(levelPowerSettings.AddedForce),
      _maxPower(levelPowerSettings.MaxSpawnPower()),
      _clickController(clickController),
      _clickControllerLife(Logic::AddForce::ClickController::LifeOf(clickController)) {}

std::shared_ptr<PowerEnhancer> PowerEnhancer::Create(platform::Ref<IRoutineRunner> routineRunner,
                                                     ClickController::IClickController* clickController,
                                                     const Data::LevelPowerSettings& levelPowerSettings) {
    // The constructor is private, so std::make_shared can't be used here.
    std::shared_ptr<PowerEnhancer> enhancer(
        new PowerEnhancer(std::move(routineRunner), clickController, levelPowerSettings));
    clickController->StartClick().Subscribe(enhancer, &PowerEnhancer::OnStartClick);
    clickController->EndClick().Subscribe(enhancer, &PowerEnhancer::OnEndClick);
    return enhancer;
}

PowerEnhancer::~PowerEnhancer() = default;

void PowerEnhancer::Dispose() {
    // No life token means a plain controller, taken to be alive as long as the pointer is set.
    // With a token, the pointer is followed only while the token says the object lives.
    if (!_clickController || (_clickControllerLife && !_clickControllerLife->alive)) return;
    auto self = shared_from_this();
    _clickController->StartClick().Unsubscribe(self, &PowerEnhancer::OnStartClick);
    _clickController->EndClick().Unsubscribe(self, &PowerEnhancer::OnEndClick);
}

void PowerEnhancer::OnStartClick() { StartedIncrease(); }
void PowerEnhancer::OnEndClick() { EndIncrease(); }

void PowerEnhancer::StartedIncrease() {
    // A repeated start during a press neither resets the power nor runs a second routine beside
    // the first.
    if (_isIncrease) return;
    _isIncrease = true;
    // This starting value isn't published; the first event comes one interval later, with the
    // first step already added.
    _currentPower = 1.0f;
    _increaseRoutine = _routineRunner->StartRoutine(Increase());
}

void PowerEnhancer::EndIncrease() {
    // _currentPower keeps the value it reached and can be read until the next start resets it.
    if (_routineRunner) _routineRunner->StopRoutine(_increaseRoutine);
    _isIncrease = false;
}

platform::Routine PowerEnhancer::Increase() {
    // The routine runs on the level's initializer, which also owns this
    // enhancer, so `this` outlives every step.
    while (_currentPower <= static_cast<float>(_maxPower)) {
        co_await platform::Wait(_timeBetweenIncrease);
        // With a step of 0.4 and a cap of 2 the power goes 1.4, 1.8, 2, 2 and is published rounded
        // as 1, 2, 2, 2. The capped value still meets the loop condition, so only EndIncrease
        // stops the steps. With a cap of 0 the loop is never entered.
        _currentPower = std::clamp(_currentPower + _addedForce, 0.0f, static_cast<float>(_maxPower));
        _changedPower.Invoke(RoundHalfToEven(_currentPower));
        _changedPowerFloat.Invoke(_currentPower);
    }
}

}  // namespace Codebase::Logic::AddForce::PowerEnhancer
