/*
 * Applies panel arithmetic, fight damage and the enhancer's steps to one power value. All of them
 * end in ChangePower, which stores the value and then tells the listeners. Results are wrapped to
 * 32 bits first and clamped afterwards, so an overflow can end at the lower bound.
 */
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"

#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/IRoutineRunner.h"

namespace Codebase::CharacterFolder::Parameters {

namespace {
// Panel arithmetic is 32-bit and wraps like the power it works on.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }
}  // namespace

CharacterParameters::CharacterParameters(IPowerEnhancer* powerEnhancer, Data::LevelPowerSettings* powerSettings,
                                         Logic::IRoutineRunner* routineRunner)
    : _powerSettings(powerSettings), _routineRunner(routineRunner), _relay(std::make_shared<Relay>(Relay{this})) {
    // The token lets Runner detect a destroyed engine object without touching the raw pointer.
    if (auto* object = dynamic_cast<platform::Object*>(routineRunner)) _routineRunnerLife = object->Life();
    SubscribeToIncrease(powerEnhancer);
}

CharacterParameters::CharacterParameters(int32_t power) : _relay(std::make_shared<Relay>(Relay{this})), _power(power) {}

// The relay dies with the record, so the enhancer skips (and later drops) a
// subscription that was never removed.
CharacterParameters::~CharacterParameters() = default;

void CharacterParameters::SubscribeToIncrease(IPowerEnhancer* powerEnhancer) {
    _powerEnhancer = powerEnhancer;
    if (_powerEnhancer) _powerEnhancer->ChangedPower().Subscribe(_relay, &Relay::OnPower);
}

void CharacterParameters::UnsubscribeToIncrease() {
    if (_powerEnhancer) _powerEnhancer->ChangedPower().Unsubscribe(_relay, &Relay::OnPower);
}

int32_t CharacterParameters::Clamp(int32_t value, int32_t min, int32_t max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int32_t CharacterParameters::MaxPower() const {
    // Needs settings, so Multiplication and Addition require a record built with them.
    const Data::LevelPowerSettings& s = *_powerSettings;
    return Wrap(static_cast<int64_t>(s.MaxLevel) * s.StepChangeLevel);
}

Logic::IRoutineRunner* CharacterParameters::Runner() const {
    // A runner without a token is returned as it is.
    if (_routineRunnerLife && !_routineRunnerLife->alive) return nullptr;
    return _routineRunner;
}

void CharacterParameters::Multiplication(int32_t value) {
    // A power of 2,000,000,000 times 2 wraps to -294,967,296 and is stored as 1.
    ChangePower(Clamp(Wrap(static_cast<int64_t>(value) * _power), 1, MaxPower()));
}

void CharacterParameters::Division(int32_t value) {
    // A divisor of 0 gives a quotient of 0; -1 on the lowest value would trap.
    int32_t quotient = 0;
    if (value != 0) quotient = value == -1 ? Wrap(-static_cast<int64_t>(_power)) : _power / value;
    // Power 7 divided by 2 gives 3; divided by 0 or by -1 it gives 1.
    ChangePower(Clamp(quotient, 1, _power));
}

void CharacterParameters::Addition(int32_t value) {
    ChangePower(Clamp(Wrap(static_cast<int64_t>(value) + _power), 1, MaxPower()));
}

void CharacterParameters::Subtraction(int32_t value) {
    // Subtracting -3 from 10 gives 13, which the upper bound holds at 10.
    ChangePower(Clamp(Wrap(static_cast<int64_t>(_power) - value), 1, _power));
}

void CharacterParameters::ReducePower(int32_t value) {
    if (!_canAttacked) return;
    // Unlike the panel operations, damage may reach 0: 5 minus 8 is stored as 0.
    ChangePower(Clamp(Wrap(static_cast<int64_t>(_power) - value), 0, _power));
    // Listeners have already run by now. Without a live runner no window opens, and the next hit
    // counts too. The record must be owned by a shared_ptr for shared_from_this to work.
    if (Logic::IRoutineRunner* runner = Runner()) runner->StartRoutine(DamageWindow(shared_from_this()));
}

// Taking the pointer by value keeps the record alive in the coroutine across the wait.
platform::Routine CharacterParameters::DamageWindow(std::shared_ptr<CharacterParameters> self) {
    self->_canAttacked = false;
    co_await platform::Wait(kDamageWindow);
    self->_canAttacked = true;
}

void CharacterParameters::ChangePower(int32_t power) {
    _power = power;
    _changedPower.Invoke(power);
}

}  // namespace Codebase::CharacterFolder::Parameters
