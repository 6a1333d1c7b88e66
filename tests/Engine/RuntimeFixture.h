#pragma once
// A headless runtime with a private data directory, and the log lines it wrote.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"

namespace gametest {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("hubrush-game-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        platform::RuntimeOptions o;
        o.assetRoot = assetRoot.empty() ? std::string(HUBRUSH_SOURCE_ASSETS) : assetRoot;
        o.dataDir = dataDir.string();
        o.seed = 7;
        runtime = std::make_unique<platform::Runtime>(o);
        runtime->GetLog().SetEcho(false);
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Exception) exceptions.push_back(m.text);
            if (m.level == platform::LogLevel::Warning) warnings.push_back(m.text);
        });
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(dataDir);
    }

    // One frame of 1/60 s.
    void Step() { runtime->Step(1.0f / 60.0f); }

    template <class T>
    T& MakeComponent(const std::string& name = "object") {
        return runtime->CreateObject(name).AddComponent<T>();
    }
    // Destroys at the end of a frame and runs that frame.
    void DestroyNow(platform::Object& o) {
        runtime->Destroy(o);
        Step();
    }

    std::string assetRoot;
    std::filesystem::path dataDir;
    std::unique_ptr<platform::Runtime> runtime;
    std::vector<std::string> exceptions;
    std::vector<std::string> warnings;
};

}  // namespace gametest
