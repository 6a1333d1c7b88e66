#pragma once
// A headless runtime on a 540 x 960 screen, with helpers to load scenes from
// text, script the pointer and find objects by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Runtime.h"

namespace rendertest {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("hubrush-render-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::RuntimeOptions o;
        o.assetRoot = HUBRUSH_TEST_ASSETS;
        o.dataDir = dataDir.string();
        runtime = std::make_unique<platform::Runtime>(o);
        runtime->GetLog().SetEcho(false);
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level >= platform::LogLevel::Error) errors.push_back(m.text);
        });
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(dataDir);
    }

    void Load(const std::string& json) { runtime->LoadSceneFromJson("Test", json); }
    void Step() { runtime->Step(1.0f / 60.0f); }
    void Press(glm::vec2 p) { runtime->GetPointer().Queue({platform::PointerAction::Press, p}); }
    void Move(glm::vec2 p) { runtime->GetPointer().Queue({platform::PointerAction::Move, p}); }
    void Release(glm::vec2 p) { runtime->GetPointer().Queue({platform::PointerAction::Release, p}); }
    // Press in one frame, release in the next.
    void Tap(glm::vec2 p) {
        Press(p);
        Step();
        Release(p);
        Step();
    }
    platform::SceneObject& Find(const std::string& name) {
        platform::SceneObject* o = runtime->FindObjectByName(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Find(name).FindComponent<T>();
        if (!c) throw std::runtime_error("no component on " + name);
        return *c;
    }

    std::filesystem::path dataDir;
    std::unique_ptr<platform::Runtime> runtime;
    std::vector<std::string> errors;
};

}  // namespace rendertest
