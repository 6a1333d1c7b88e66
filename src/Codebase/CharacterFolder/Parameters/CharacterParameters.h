#pragma once
// A character's power record: its strength, its damage and its life at once.
// Shared by the character, its skin model creator, its power label and a
// running damage window; follows the hub's power growth while the press that
// created it is held.

#include <cstdint>
#include <memory>

#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancerView.h"
#include "platform/core/Callback.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace Codebase::Data {
class LevelPowerSettings;
}
namespace Codebase::Logic {
class IRoutineRunner;
}

namespace Codebase::CharacterFolder::Parameters {

class CharacterParameters : public Logic::AddForce::PowerEnhancer::IPowerEnhancerView,
                            public std::enable_shared_from_this<CharacterParameters> {
public:
    using IPowerEnhancer = Logic::AddForce::PowerEnhancer::IPowerEnhancer;

    // Follows powerEnhancer's steps; power stays 0 until its first step.
    CharacterParameters(IPowerEnhancer* powerEnhancer, Data::LevelPowerSettings* powerSettings,
                        Logic::IRoutineRunner* routineRunner);
    // A fixed power without settings, runner or enhancer.
    explicit CharacterParameters(int32_t power);
    ~CharacterParameters() override;
    CharacterParameters(const CharacterParameters&) = delete;
    CharacterParameters& operator=(const CharacterParameters&) = delete;

    int32_t Power() const { return _power; }
    // Raised with the new power on every set, also when it did not change.
    platform::Callback<int32_t>& ChangedPower() { return _changedPower; }

    // IPowerEnhancerView
    void SubscribeToIncrease(IPowerEnhancer* powerEnhancer) override;
    void UnsubscribeToIncrease() override;

    // Panel arithmetic: never below 1; multiplying and adding never above
    // MaxLevel x StepChangeLevel, dividing and subtracting never above the
    // current power.
    void Multiplication(int32_t value);
    void Division(int32_t value);
    void Addition(int32_t value);
    void Subtraction(int32_t value);
    // Fight damage: down to 0 at most, then 0.8 s in which further damage is
    // ignored. The window runs on the level's routine runner, so it finishes
    // even when the character is destroyed meanwhile.
    void ReducePower(int32_t value);

    // True outside the damage window.
    bool CanAttacked() const { return _canAttacked; }

    // Below min gives min; otherwise above max gives max (min wins when the
    // bounds cross).
    static int32_t Clamp(int32_t value, int32_t min, int32_t max);

    static constexpr float kDamageWindow = 0.8f;  // seconds

private:
    // The enhancer's steps reach the record through this relay, which the
    // enhancer's callback holds weakly: a record released while still
    // subscribed is skipped, never called.
    struct Relay {
        CharacterParameters* self;
        void OnPower(int32_t value) { self->ChangePower(value); }
    };

    void ChangePower(int32_t power);
    int32_t MaxPower() const;
    Logic::IRoutineRunner* Runner() const;
    static platform::Routine DamageWindow(std::shared_ptr<CharacterParameters> self);

    platform::Ref<Data::LevelPowerSettings> _powerSettings;
    // The runner, and its liveness when it is an engine object (the level).
    Logic::IRoutineRunner* _routineRunner = nullptr;
    std::shared_ptr<platform::LifeToken> _routineRunnerLife;
    IPowerEnhancer* _powerEnhancer = nullptr;
    std::shared_ptr<Relay> _relay;
    bool _canAttacked = true;
    int32_t _power = 0;
    platform::Callback<int32_t> _changedPower;
};

}  // namespace Codebase::CharacterFolder::Parameters
