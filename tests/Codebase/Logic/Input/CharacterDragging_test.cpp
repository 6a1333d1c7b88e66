/*
 * Checks that a waiting character can be slid sideways with the pointer. A controller turns
 * pointer drags into movement scaled by its sensitivity, and the dragging component applies it to
 * the character its hub has just created. Tests load the arena with a chosen sensitivity, place
 * the pointer over a world position, spawn a character through a builder and then send drag steps.
 * The character starts at the pointer's x and obeys drags until it is released or destroyed.
 */
#include "Codebase/Logic/Input/CharacterDragging.h"

#include <string>

#include <gtest/gtest.h>

#include "Codebase/CharacterFolder/CharacterFixture.h"
#include "Codebase/Logic/Input/CharacterDraggingController.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Input/InputInfo.h"
#include "platform/render/Camera.h"

namespace {

using Codebase::Logic::Input::CharacterDragging;
using Codebase::Logic::Input::CharacterDraggingController;
using Codebase::Logic::Input::IDraggingController;

// Spawn and target share x = 1, so a released character walks along z and a change in x points to
// dragging.
const glm::vec3 kSpawn{1.0f, 0.0f, -8.0f};
const glm::vec3 kTarget{1.0f, 0.0f, 12.0f};

class DraggingTest : public chartest::ArenaTest {
protected:
    // Left empty on purpose: the scene text needs the sensitivity, so each test calls LoadWith,
    // which runs the base setup.
    void SetUp() override {}
    void TearDown() override {
        // The container entry is not tied to one test's scene, so it is cleared before the scene's
        // controller goes away.
        Engine::DI::DIContainer::ResetSingleton<IDraggingController>();
        ArenaTest::TearDown();
    }
    void LoadWith(float sensitivity) {
        // The text starts with a comma because it continues the arena's own object list.
        // std::to_string writes six decimals, so 0.01 arrives as 0.010000.
        extraObjects = R"(, {"name": "Input", "components": [
            {"type": "Codebase.Logic.Input.CharacterDraggingController", "_sensitivity": )" + std::to_string(sensitivity) + R"(}]},
            {"name": "Player Hub", "components": [{"type": "Codebase.Logic.Input.CharacterDragging"}]})";
        ArenaTest::SetUp();
        runtime->FindFirstComponent<CharacterDraggingController>()->Inject();
        dragging = runtime->FindFirstComponent<CharacterDragging>();
        Step();  // the dragging component finds its controller on its first frame
    }
    void PointAt(glm::vec2 screen) {
        // A queued pointer event takes effect in the next frame, so the step is needed before the
        // position is read.
        runtime->GetPointer().Queue({platform::PointerAction::Move, screen});
        Step();
    }
    glm::vec2 ScreenOf(const glm::vec3& world) {
        const glm::vec3 s = platform::Camera::Main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // A waiting character of the player's hub, created with the dragging component.
    Character& SpawnWaiting() {
        auto builder = std::make_shared<CharacterBuilder>(playerModels, settings, dragging);
        builder->SetPool(pool);
        auto enhancer = std::make_shared<chartest::FakeEnhancer>();
        EXPECT_TRUE(builder->TryCreateCharacterModel(kSpawn, glm::quat(1, 0, 0, 0), nullptr));
        builder->SetCharacterParameters(std::make_shared<CharacterParameters>(enhancer.get(), settings, runner));
        builder->SetTarget(kTarget);
        builders.push_back(builder);
        enhancers.push_back(enhancer);
        return *builder->CurrentCharacter();
    }
    // One drag step of dx pixels ending where the pointer is now.
    void DragStep(float dx) {
        Engine::Input::InputInfo data;
        // The controller works from the difference between the last and the current position, so
        // moving the last one back by dx makes a step of dx without moving the pointer.
        data.lastPosition = Engine::Input::InputInfo::PointerPosition() - glm::vec3(dx, 0.0f, 0.0f);
        runtime->FindFirstComponent<CharacterDraggingController>()->OnDrag(data);
    }
    static float X(const Character& c) { return c.Owner().Node().Position().x; }

    CharacterDragging* dragging = nullptr;
};

TEST_F(DraggingTest, TheWaitingCharacterStartsAtTheFingersXAndWithSensitivityZeroStaysThere) {
    LoadWith(0.0f);
    PointAt(ScreenOf({-2.0f, 0.0f, kSpawn.z}));
    // Inside the reach of the new character's own finder volume: the ray
    // must pass through it to the ground.
    PointAt(ScreenOf({-1.0f, 0.0f, kSpawn.z}));
    auto& character = SpawnWaiting();
    EXPECT_NEAR(X(character), -1.0f, 0.05f);
    EXPECT_NEAR(character.Owner().Node().Position().z, kSpawn.z, 1e-3f) << "the spawn point's depth";
    DragStep(80.0f);
    Step();
    EXPECT_NEAR(X(character), -1.0f, 0.05f);
}

TEST_F(DraggingTest, WithSensitivityOneHundredthAFiftyPixelStepMovesHalfAUnitAlongX) {
    LoadWith(0.01f);
    PointAt(ScreenOf(kSpawn));
    auto& character = SpawnWaiting();
    const float start = X(character);
    DragStep(50.0f);
    Step();
    // 50 pixels times 0.01 is 0.5 units. The next step of -100 pixels takes off 1.0, which ends at
    // -0.5 from the start.
    EXPECT_NEAR(X(character) - start, 0.5f, 0.02f);
    DragStep(-100.0f);
    Step();
    EXPECT_NEAR(X(character) - start, -0.5f, 0.02f);
}

TEST_F(DraggingTest, APointerOverNothingPutsTheCharacterAtXZero) {
    LoadWith(0.0f);
    PointAt({270.0f, 955.0f});  // the sky above the arena
    auto& character = SpawnWaiting();
    // The ray hits no ground, so x falls back to 0 and not to the spawn point's 1.
    EXPECT_NEAR(X(character), 0.0f, 0.05f);
}

TEST_F(DraggingTest, AfterTheReleaseOrTheCharactersEndDragsMoveNothing) {
    LoadWith(0.01f);
    PointAt(ScreenOf(kSpawn));
    auto& released = SpawnWaiting();
    builders.back()->Release();
    EXPECT_EQ(dragging->CurrentCharacter(), nullptr);
    Step();
    const float releasedX = X(released);
    DragStep(300.0f);
    Step();
    // If the drag still applied, 300 pixels at 0.01 would move it 3 units, far beyond the
    // tolerance of 0.2.
    EXPECT_NEAR(X(released), releasedX, 0.2f) << "a released character walks on its own line";

    auto& waiting = SpawnWaiting();
    // Destroyed while it is still the current character, without a release, so the component has
    // to notice by itself that it is gone.
    DestroyNow(waiting.Owner());
    DragStep(300.0f);
    Step();
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

}  // namespace
