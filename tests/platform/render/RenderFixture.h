/*
 * Gives a test its own runtime, created in SetUp and released in TearDown, and gathers log
 * messages of Error level or above in errors. A test loads a scene, queues pointer events and
 * calls Step to let the runtime act on them. Find and Get throw instead of returning null, so a
 * misspelt name ends the test with a message that contains it.
 */
#pragma once
// A headless runtime on a 540 x 960 screen, with helpers to load scenes from
// text, script the pointer and find objects by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>


#include "platform/core/Runtime.h"
#include "support/TestRuntime.h"

namespace rendertest {

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<testsupport::TestRuntime>(HUBRUSH_TEST_ASSETS);
        runtime = &env->Get();
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level >= platform::LogLevel::Error) errors.push_back(m.text);
        });
    }
    void TearDown() override { env.reset(); }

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

    std::unique_ptr<testsupport::TestRuntime> env;
    // Borrowed from env, so it is usable only between SetUp and TearDown. A derived fixture must
    // call RenderTest::SetUp before it touches this.
    platform::Runtime* runtime = nullptr;
    std::vector<std::string> errors;
};

}  // namespace rendertest
