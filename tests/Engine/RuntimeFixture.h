#pragma once
// A headless runtime with a private data directory, and the log lines it wrote.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>


#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/AssetStore.h"
#include "platform/core/LoadContext.h"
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
    // A data asset as a designer would set it, loaded under a name of its own
    // (its creation hook runs, so a saved record is read).
    template <class T>
    T& LoadAsset(const nlohmann::json& fields) {
        auto asset = std::make_unique<T>();
        platform::LoadContext ctx(runtime, "<test>");
        asset->ReadJson(fields, ctx);
        auto& ref = static_cast<T&>(runtime->Assets().Adopt("TestAsset" + std::to_string(assetsMade_++), std::move(asset)));
        ref.OnLoad();
        return ref;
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

private:
    int assetsMade_ = 0;
};

}  // namespace gametest
