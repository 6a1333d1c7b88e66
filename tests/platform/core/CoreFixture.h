#pragma once
// Shared fixture of the engine-core tests: a headless runtime over the test
// assets, a journal of engine moments and a capture of the log.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "support/TestRuntime.h"

namespace coretest {

// Every Recorder appends "<label>.<moment>" here.
std::vector<std::string>& Journal();

// A component that writes its moments to the journal.
class Recorder : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label);
        t.Field("partner", &Recorder::partner);
        t.Field("throwIn", &Recorder::throwIn);
    }
    std::string label = "?";
    platform::Ref<platform::SceneObject> partner;
    std::string throwIn;  // moment that throws, for the exception boundary

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const std::string& moment);
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Runtime& Rt() { return env_->Get(); }
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) Rt().Step(1.0f / 60.0f);
    }
    void LoadJson(const std::string& json) { Rt().LoadSceneFromJson("Test", json, "test.json"); }
    // Log lines at exception level, as "<text> (<context>)".
    std::vector<std::string> exceptions;
    std::vector<std::string> warnings;

private:
    std::unique_ptr<testsupport::TestRuntime> env_;
};

}  // namespace coretest
