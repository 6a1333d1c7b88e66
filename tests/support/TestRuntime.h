#pragma once
// A headless runtime for tests: over a given asset folder, with a data
// directory of its own (removed again afterwards) and the log kept off
// standard error.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"

namespace testsupport {

class TestRuntime {
public:
    explicit TestRuntime(const std::string& assetRoot, uint64_t seed = 1) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "hubrush-test-" + std::to_string(::getpid());
        if (test) name += std::string("-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names
        dataDir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dataDir_);
        platform::RuntimeOptions o;
        o.assetRoot = assetRoot;
        o.dataDir = dataDir_.string();
        o.seed = seed;
        runtime_ = std::make_unique<platform::Runtime>(o);
        runtime_->GetLog().SetEcho(false);
    }
    ~TestRuntime() {
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    TestRuntime(const TestRuntime&) = delete;
    TestRuntime& operator=(const TestRuntime&) = delete;

    platform::Runtime& Get() { return *runtime_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // Loads a scene of the given object entries (a JSON list without brackets).
    void LoadObjects(const std::string& objects) {
        runtime_->LoadSceneFromJson("Test", R"({"objects":[)" + objects + "]}");
    }
    // A root object of the active scene by name.
    platform::SceneObject& Root(const std::string& name) {
        for (platform::SceneObject* o : runtime_->ActiveScene()->Roots())
            if (o->Name() == name) return *o;
        throw std::runtime_error("no object " + name);
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<platform::Runtime> runtime_;
};

// Fixture over the test assets: a fresh runtime per test, objects loaded from
// a JSON list and found by name among the roots.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        env = std::make_unique<TestRuntime>(HUBRUSH_TEST_ASSETS);
        rt = &env->Get();
    }
    void TearDown() override { env.reset(); }
    void Load(const std::string& objects) { env->LoadObjects(objects); }
    platform::SceneObject& Obj(const std::string& name) { return env->Root(name); }

    std::unique_ptr<TestRuntime> env;
    platform::Runtime* rt = nullptr;
};

}  // namespace testsupport
