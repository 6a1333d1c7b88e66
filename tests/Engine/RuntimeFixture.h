#pragma once
// A headless runtime with a private data directory, and the log lines it wrote.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "support/TestRuntime.h"

namespace gametest {

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<testsupport::TestRuntime>(
            assetRoot.empty() ? std::string(HUBRUSH_SOURCE_ASSETS) : assetRoot, 7);
        runtime = &env->Get();
        dataDir = env->DataDir();
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Exception) exceptions.push_back(m.text);
            if (m.level == platform::LogLevel::Warning) warnings.push_back(m.text);
        });
    }
    void TearDown() override { env.reset(); }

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
    std::unique_ptr<testsupport::TestRuntime> env;
    std::filesystem::path dataDir;
    platform::Runtime* runtime = nullptr;
    std::vector<std::string> exceptions;
    std::vector<std::string> warnings;
};

}  // namespace gametest
