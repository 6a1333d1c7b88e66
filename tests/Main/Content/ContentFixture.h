#pragma once
// Headless runs of the shipped scenes driven as a player drives them: taps
// and holds of the scripted pointer at UI elements (found by object name)
// and at points of the battle field, and the saved files read back.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Main/GameManager.h"
#include "platform/core/Pointer.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

namespace contenttest {

class ContentTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        env.reset();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f)); }
    void Queue(platform::PointerAction a, glm::vec2 p) { runtime->GetPointer().Queue({a, p}); }
    void Tap(glm::vec2 at) {
        Queue(platform::PointerAction::Press, at);
        Frames(1);
        Queue(platform::PointerAction::Release, at);
        Frames(1);
    }
    // Press, hold for `seconds` without moving, release.
    void PressHoldRelease(glm::vec2 at, float seconds) {
        Queue(platform::PointerAction::Press, at);
        Frames(1);
        Queue(platform::PointerAction::Move, at);
        Seconds(seconds);
        Queue(platform::PointerAction::Release, at);
        Frames(1);
    }

    // The first object of that name in the loaded scenes, active or not.
    platform::SceneObject* Find(const std::string& name) const {
        platform::SceneObject* found = nullptr;
        runtime->ForEachLoadedObject(
            [&](platform::SceneObject& o) {
                if (!found && o.Name() == name && !o.IsDestroyRequested()) found = &o;
            },
            true);
        return found;
    }
    platform::SceneObject& Require(const std::string& name) const {
        platform::SceneObject* o = Find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    bool Shown(const std::string& name) const {
        platform::SceneObject* o = Find(name);
        return o && o->IsActiveInTree();
    }
    // Where a player taps a UI element: the centre of its laid-out rectangle.
    glm::vec2 CentreOf(const std::string& name) const { return CentreOf(Require(name)); }
    glm::vec2 CentreOf(platform::SceneObject& o) const {
        auto* rect = o.FindComponent<platform::UiRect>();
        if (!rect) throw std::runtime_error(o.Name() + " has no UiRect");
        // Rectangles are laid out when the UI is drawn or ray-cast; a screen
        // shown this frame has not been yet.
        runtime->GetSubsystem<platform::UiSystem>().UpdateLayout(true);
        return rect->Screen().Center();
    }
    void TapOn(const std::string& name) {
        ASSERT_TRUE(Shown(name)) << name << " is not on screen";
        Tap(CentreOf(name));
    }
    std::string TextOf(const std::string& name) const {
        auto* text = Require(name).FindComponent<platform::UiText>();
        return text ? text->Text() : std::string();
    }
    // The screen point over a world point (pixels, origin bottom left).
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        platform::Camera* camera = platform::Camera::Main();
        if (!camera) throw std::runtime_error("no main camera");
        const glm::vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    // The saved record under a key, from whichever file of the data folder holds it.
    nlohmann::json Saved(const std::string& key) const { return SavedIn(dataDir, key); }
    static nlohmann::json SavedIn(const std::filesystem::path& dir, const std::string& key) {
        const auto folder = dir / "data";
        if (!std::filesystem::exists(folder)) return nullptr;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            const auto j = nlohmann::json::parse(std::ifstream(entry.path()), nullptr, false);
            if (j.is_object() && j.contains(key)) return j[key];
        }
        return nullptr;
    }
};

}  // namespace contenttest
