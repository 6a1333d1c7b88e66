#pragma once
// Doubles and a fixture shared by the character tests: a routine runner
// standing in for the level, a power enhancer driven by hand, and power
// settings made in code.

#include <cstdint>
#include <memory>
#include <string>

#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/IRoutineRunner.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Callback.h"

namespace chartest {

// The level's routine host.
class TestRoutineRunner : public platform::Behaviour, public Codebase::Logic::IRoutineRunner {
public:
    platform::RoutineHandle StartRoutine(platform::Routine routine) override {
        return platform::Behaviour::StartRoutine(std::move(routine));
    }
    void StopRoutine(platform::RoutineHandle handle) override { platform::Behaviour::StopRoutine(handle); }
};

class FakeEnhancer : public Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer {
public:
    platform::Callback<int32_t>& ChangedPower() override { return changedPower; }
    platform::Callback<float>& ChangedPowerFloat() override { return changedPowerFloat; }
    void Step(int32_t power) {
        changedPower.Invoke(power);
        changedPowerFloat.Invoke(static_cast<float>(power));
    }
    platform::Callback<int32_t> changedPower;
    platform::Callback<float> changedPowerFloat;
};

class CharacterTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        gametest::RuntimeTest::SetUp();
        runner = &MakeComponent<TestRoutineRunner>("Level");
        auto owned = std::make_unique<Codebase::Data::LevelPowerSettings>();
        settings = owned.get();
        settings->MaxLevel = 10;
        settings->StepChangeLevel = 5;
        settings->CharacterSpeed = 3.0f;
        settings->AnimationSpeed = 1.0f;
        settings->ScaleCurve = platform::Curve::Linear(0.0f, 1.0f, 50.0f, 2.0f);
        runtime->Assets().Adopt("TestPowerSettings", std::move(owned));
    }
    // Runs frames until at least seconds of game time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
    }

    TestRoutineRunner* runner = nullptr;
    Codebase::Data::LevelPowerSettings* settings = nullptr;
};

}  // namespace chartest
