/*
 * Gives character tests a runtime with hand-driven power and, in the arena variant, a walkable
 * scene to put characters in. A character is made by a builder, receives a record fed by a
 * FakeEnhancer and is aimed at a target; Step on the enhancer then sets its power, and releasing
 * the builder puts it in the pool. Settings, runner and pool are shared within a test, while each
 * spawned character gets its own builder and enhancer. SetUp has to run from the base class
 * outwards, because the later stages use the runtime and the settings.
 */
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
        // The base is named explicitly because an unqualified call would come straight back to
        // this override.
        return platform::Behaviour::StartRoutine(std::move(routine));
    }
    void StopRoutine(platform::RoutineHandle handle) override { platform::Behaviour::StopRoutine(handle); }
};

class FakeEnhancer : public Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer {
public:
    platform::Callback<int32_t>& ChangedPower() override { return changedPower; }
    platform::Callback<float>& ChangedPowerFloat() override { return changedPowerFloat; }
    // Sends the power as an absolute value, not as an increment: Step(7) followed by Step(9) means
    // 9. Integer listeners are called before float ones.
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
        // The plain pointer is taken before the move into the asset store, which becomes the
        // owner; afterwards owned is empty.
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
        // Adding the half rounds to the nearest frame: 0.5 s gives 30.5, cut to 30. Without it a
        // product just under a whole number would lose a frame.
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) Step();
    }

    TestRoutineRunner* runner = nullptr;
    Codebase::Data::LevelPowerSettings* settings = nullptr;
};

}  // namespace chartest

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"
#include "Codebase/CharacterFolder/CharacterRoot.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/Data/ModelsContainer.h"

namespace chartest {

// A flat arena along z with a navigation mesh, a camera looking down it and
// builders of both sides.
class ArenaTest : public CharacterTest {
protected:
    using Character = Codebase::CharacterFolder::Character;
    using CharacterParameters = Codebase::CharacterFolder::Parameters::CharacterParameters;
    using CharacterBuilder = Codebase::CharacterFolder::CharacterBuilder::CharacterBuilder;

    void SetUp() override {
        CharacterTest::SetUp();
        // extraObjects is spliced into the list right after the ground, so it must be set before
        // this runs and, when not empty, begin with a comma.
        env->LoadObjects(std::string(R"(
          {"name": "Main Camera", "tag": "MainCamera", "position": [0, 14, -16], "rotation": [40, 0, 0],
           "components": [{"type": "Platform.Camera"}]},
          {"name": "Ground", "layer": 4, "position": [0, -0.5, 0], "scale": [12, 1, 40],
           "components": [{"type": "Platform.BoxCollider"}, {"type": "Platform.NavWalkable"}]})") +
                           extraObjects);
        // The level object of the fixture runner was in the replaced scene.
        runner = &MakeComponent<TestRoutineRunner>("Level");
        playerModels = &runtime->Assets().Load<Codebase::Data::ModelsContainer>("Characters/PlayerBrawlers");
        enemyModels = &runtime->Assets().Load<Codebase::Data::ModelsContainer>("Characters/EnemyBrawlers");
        pool = std::make_shared<Codebase::CharacterHubFolder::CharacterPoolFolder::CharacterPool>();
    }

    // A waiting character at spawn facing target, its power grown to power.
    Character& Spawn(bool player, const glm::vec3& spawn, const glm::vec3& target, int32_t power) {
        // A builder refuses a second character while its first is waiting, so two waiting at once
        // need two builders.
        auto builder = std::make_shared<CharacterBuilder>(player ? playerModels : enemyModels, settings, nullptr);
        builder->SetPool(pool);
        auto enhancer = std::make_shared<FakeEnhancer>();
        EXPECT_TRUE(builder->TryCreateCharacterModel(spawn, glm::quat(1, 0, 0, 0), nullptr));
        builder->SetCharacterParameters(std::make_shared<CharacterParameters>(enhancer.get(), settings, runner));
        builder->SetTarget(target);
        // Zero sends no change at all, so such a character keeps the state it was created with.
        if (power != 0) enhancer->Step(power);
        builders.push_back(builder);
        // The record was handed a plain pointer to the enhancer, so the fixture has to keep the
        // enhancer alive after this returns.
        enhancers.push_back(enhancer);
        return *builder->CurrentCharacter();
    }
    // Spawned and released at once.
    Character& Release(bool player, const glm::vec3& spawn, const glm::vec3& target, int32_t power) {
        Character& c = Spawn(player, spawn, target, power);
        // The last entry is the builder that Spawn has just appended.
        builders.back()->Release();
        return c;
    }

    std::string extraObjects;
    Codebase::Data::ModelsContainer* playerModels = nullptr;
    Codebase::Data::ModelsContainer* enemyModels = nullptr;
    std::shared_ptr<Codebase::CharacterHubFolder::CharacterPoolFolder::CharacterPool> pool;
    std::vector<std::shared_ptr<CharacterBuilder>> builders;
    std::vector<std::shared_ptr<FakeEnhancer>> enhancers;
};

}  // namespace chartest
