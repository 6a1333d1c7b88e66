#pragma once
// Shared set-up of the battle-field tests: a headless runtime whose scene
// holds a game manager and an inactive character prototype, stand-ins for a
// press controller, a power source and a routine host, and helpers that
// make characters of a given power.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Codebase/CharacterFolder/Character.h"
#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"
#include "Codebase/Data/LevelPowerSettings.h"
#include "Codebase/Logic/AddForce/ClickController/IClickController.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Codebase/Logic/IRoutineRunner.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeFailed.h"
#include "Engine/IMakeStarted.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Main/GameManager.h"
#include "Main/Level/ILevelsData.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"

namespace fieldtest {

struct FakeLevelsData : Main::Level::ILevelsData, Engine::DI::TrackedObject {
    int completed = 0;
    int failed = 0;
    bool testingMode = false;
    int testLevel = 0;
    int level = 0;
    int playerLevel() const override { return 1 + completed; }
    int idLevel() const override { return testingMode ? testLevel : level; }
    bool isTestingMode() const override { return testingMode; }
    int indexTestLevel() const override { return testLevel; }
    void LevelFailed() override { ++failed; }
    void LevelCompleted() override { ++completed; }
};

// The level's routine host and a power source driven by hand.
using RoutineHost = chartest::TestRoutineRunner;
using FakeEnhancer = chartest::FakeEnhancer;

struct FakeClickController : Codebase::Logic::AddForce::ClickController::IClickController {
    platform::Callback<> start, end;
    platform::Callback<>& StartClick() override { return start; }
    platform::Callback<>& EndClick() override { return end; }
};

inline const char* kCharacterPrototype = R"({"id": "proto", "name": "CharacterProto", "active": false, "components": [
    {"type": "Codebase.CharacterFolder.CharacterRoot",
     "_character": {"ref": "proto", "component": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Player"},
     "_destroyer": {"ref": "proto", "component": "Codebase.CharacterFolder.CharacterDestroyer"}},
    {"type": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Player"},
    {"type": "Codebase.CharacterFolder.CharacterDestroyer"},
    {"type": "Platform.BoxCollider"}]})";

class FieldTest : public gametest::RuntimeTest {
protected:
    using Character = Codebase::CharacterFolder::Character;
    using Parameters = Codebase::CharacterFolder::Parameters::CharacterParameters;

    void SetUp() override {
        RuntimeTest::SetUp();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        Engine::DI::DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(&levelsData);
        power = std::make_unique<Codebase::Data::LevelPowerSettings>();
        power->MaxLevel = 10;
        power->StepChangeLevel = 5;
    }
    void TearDown() override {
        using Engine::DI::DIContainer;
        env.reset();
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Engine::IMakeStarted>();
        DIContainer::ResetSingleton<Engine::IMakeFailed>();
        DIContainer::ResetSingleton<Engine::IMakeCompleted>();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }

    // The scene: a game manager, a routine host, the character prototype
    // and the given object entries.
    void Load(const std::string& objects = "") {
        std::string all = R"({"name": "Manager", "components": [{"type": "GameManager"}]},)";
        all += kCharacterPrototype;
        if (!objects.empty()) all += "," + objects;
        env->LoadObjects(all);
        manager = runtime->FindFirstComponent<GameManager>();
        manager->Inject();
        host = &runtime->CreateObject("Host").AddComponent<RoutineHost>();
    }
    void StartLevel() { manager->MakeStarted(); }

    // A released character of the given power (its record no longer follows
    // any growth).
    Character& MakeCharacter(int32_t powerValue, const glm::vec3& position = glm::vec3(0.0f),
                             const std::string& name = "Character") {
        auto& copy = runtime->Copy(env->Root("CharacterProto"), position, glm::quat(1, 0, 0, 0));
        copy.SetName(name);
        copy.SetActive(true);
        auto* character = copy.FindComponent<Character>();
        FakeEnhancer source;
        auto record = std::make_shared<Parameters>(&source, power.get(), host);
        character->SetParameters(record);
        source.Step(powerValue);
        record->UnsubscribeToIncrease();
        character->StartBattle();
        return *character;
    }
    static int32_t PowerOf(const Character& c) { return c.Parameters()->Power(); }

    // A contact as the obstacle's (or hub's) collider would receive it.
    static platform::Contact ContactWith(platform::SceneObject& other) {
        platform::Contact c;
        c.collider = other.FindComponent<platform::Collider>();
        return c;
    }

    // Runs frames of dt seconds until `seconds` have passed.
    void Run(float seconds, float dt = 0.01f) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += dt) runtime->Step(dt);
    }

    FakeLevelsData levelsData;
    std::unique_ptr<Codebase::Data::LevelPowerSettings> power;
    GameManager* manager = nullptr;
    RoutineHost* host = nullptr;
};

}  // namespace fieldtest
