#pragma once
// Headless runtime over the test assets for the animation tests.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace animtest {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  (std::string("hubrush-anim-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        platform::RuntimeOptions o;
        o.assetRoot = HUBRUSH_TEST_ASSETS;
        o.dataDir = dataDir.string();
        rt = std::make_unique<platform::Runtime>(o);
        rt->GetLog().SetEcho(false);
    }
    void TearDown() override {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    void Load(const std::string& objects) { rt->LoadSceneFromJson("Test", R"({"objects":[)" + objects + "]}"); }
    platform::SceneObject& Obj(const std::string& name) {
        for (platform::SceneObject* o : rt->ActiveScene()->Roots())
            if (o->Name() == name) return *o;
        throw std::runtime_error("no object " + name);
    }
    // Frames of exactly dt seconds (binary fractions keep times exact).
    void Frames(int n, float dt = 0.25f) {
        for (int i = 0; i < n; ++i) rt->Step(dt);
    }

    std::filesystem::path dataDir;
    std::unique_ptr<platform::Runtime> rt;
};

}  // namespace animtest
