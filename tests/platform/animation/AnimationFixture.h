#pragma once
// Headless runtime over the test assets for the animation tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"
#include "support/TestRuntime.h"

namespace animtest {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<testsupport::TestRuntime>(HUBRUSH_TEST_ASSETS);
        rt = &env->Get();
    }
    void TearDown() override { env.reset(); }
    void Load(const std::string& objects) { env->LoadObjects(objects); }
    platform::SceneObject& Obj(const std::string& name) { return env->Root(name); }
    // Frames of exactly dt seconds (binary fractions keep times exact).
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) rt->Step(dt);
    }

    std::unique_ptr<testsupport::TestRuntime> env;
    platform::Runtime* rt = nullptr;
};

}  // namespace animtest
