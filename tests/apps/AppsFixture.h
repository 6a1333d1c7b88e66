#pragma once
// A headless runtime for the ads and analytics tests: a first scene loaded
// (so the GUI pass runs), analytics clients that record their calls, the
// info lines of the log kept, and every process-wide integration state
// cleared afterwards.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "apps/ADSManager.h"
#include "apps/AppsIntegration.h"
#include "apps/EventsLogger.h"
#include "platform/analytics/AnalyticsClients.h"

namespace appstest {

class AppsTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        apps::AppsIntegration::Shutdown();
        runtime->GetLog().Subscribe([this](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Information) infos.push_back(m.text);
        });
        runtime->LoadSceneFromJson("Test", R"({"objects":[]})");
        Clients().SetMode(platform::AnalyticsClientMode::Recording);
    }
    void TearDown() override {
        apps::AppsIntegration::Shutdown();
        RuntimeTest::TearDown();
    }

    platform::AnalyticsClients& Clients() { return runtime->GetSubsystem<platform::AnalyticsClients>(); }
    // The calls a service's client received, as JSON lines.
    std::vector<std::string> Calls(const char* service) { return Clients().Recorder(service)->Lines(); }
    void ClearCalls() {
        for (const char* s : {platform::AnalyticsClients::kAppMetrica, platform::AnalyticsClients::kGameAnalytics,
                              platform::AnalyticsClients::kTenjin})
            Clients().Recorder(s)->Clear();
    }
    // Advances game time by whole frames of a quarter second.
    void Advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.25f) runtime->Step(0.25f);
    }
    double Now() const { return runtime->GetTime().GameTime(); }

    // GUI rows go down from the top; the pointer's y goes up from the bottom.
    glm::vec2 ToPointer(float x, float yDown) const {
        return {x, static_cast<float>(runtime->GetDevice().ScreenHeight()) - yDown};
    }
    // Press in one frame, release in the next: a click in the GUI pass.
    void Click(float x, float yDown) {
        runtime->GetPointer().Queue({platform::PointerAction::Press, ToPointer(x, yDown)});
        Step();
        runtime->GetPointer().Queue({platform::PointerAction::Release, ToPointer(x, yDown)});
        Step();
    }

    std::vector<std::string> infos;
};

}  // namespace appstest
