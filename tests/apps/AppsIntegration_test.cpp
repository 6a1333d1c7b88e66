/*
 * Checks start-up of the ads and analytics integrations as a whole: which parts come up for given
 * settings, what a repeated or failing start leaves behind, and what remains when the runtime
 * ends. Tests either place a settings asset where the start-up looks for it or pass settings
 * directly, then read the process-wide state of the manager, the event loggers and the helper
 * object. Because that state is static, each test depends on the fixture shutting the integrations
 * down before and after it.
 */
#include "apps/AppsIntegration.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "apps/ADSManager.h"
#include "apps/EventsLogger.h"
#include "apps/ADSDebugger.h"
#include "apps/IntegrationHelper.h"
#include "apps/TenjinManager.h"
#include "apps/exception/ReinitializedException.h"

using apps::ADSManager;
using apps::AppsIntegration;
using apps::AppsSettings;
using apps::EventsLogger;
using platform::AnalyticsClients;
using Lines = std::vector<std::string>;

namespace {

class AppsIntegrationTest : public appstest::AppsTest {
protected:
    // The ads switch is not touched because it is already off by default. The Tenjin key is filled
    // in so that a test can turn that integration on with its switch alone.
    static std::unique_ptr<AppsSettings> AllOff() {
        auto s = std::make_unique<AppsSettings>();
        s->integrateGameAnalytics = s->integrateAppMetrica = s->integrateTenjin = s->debugMode = false;
        s->tenjinApiKey = "HRBIY5E1C6M8U0R9C3V4N9Q2Z7C2L2A3";
        return s;
    }
    // Installs settings where the resource loader finds "AppsSettings".
    AppsSettings& Install(std::unique_ptr<AppsSettings> s) {
        // The asset store takes ownership, and the returned reference stays usable for changing
        // settings until start-up reads them.
        return static_cast<AppsSettings&>(runtime->Assets().Adopt("resources/AppsSettings", std::move(s)));
    }
    int Helpers() const {
        int n = 0;
        // Adds 1 for each object whose name matches, so a duplicate helper shows up as 2.
        runtime->ForEachLoadedObject([&](platform::SceneObject& o) { n += o.Name() == "Integrations Helper"; }, true);
        return n;
    }
    size_t Count(const std::string& line) const { return std::count(infos.begin(), infos.end(), line); }
};

}  // namespace

// The switch holds back only the automatic path; an explicit Initialize starts everything
// regardless. Before that, asking for a banner returns false instead of throwing. The single
// logger afterwards comes from debug mode, as the other senders are off.
TEST_F(AppsIntegrationTest, WithAutomaticStartUpOffNothingStartsUntilAskedFor) {
    auto s = AllOff();
    s->autoInitialize = false;
    s->integrateADS = true;
    s->debugMode = true;
    Install(std::move(s));
    AppsIntegration::AutoInitialize();
    EXPECT_FALSE(AppsIntegration::isInited());
    EXPECT_FALSE(ADSManager::isInited());
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_FALSE(EventsLogger::isHasLoggers());
    EXPECT_EQ(Helpers(), 0);

    AppsIntegration::Initialize();
    EXPECT_TRUE(AppsIntegration::isInited());
    EXPECT_TRUE(ADSManager::isInited());
    EXPECT_EQ(EventsLogger::totalLoggers(), 1);
}

// The sender count alone could miss a partial second run, so the helper, the log line and the
// GameAnalytics call are each checked to have happened once.
TEST_F(AppsIntegrationTest, ASecondStartUpDoesNothing) {
    Install(std::make_unique<AppsSettings>());
    AppsIntegration::AutoInitialize();
    ASSERT_TRUE(AppsIntegration::isInited());
    const int senders = EventsLogger::totalLoggers();
    EXPECT_EQ(senders, 4);
    AppsIntegration::Initialize();
    AppsIntegration::AutoInitialize();
    EXPECT_EQ(EventsLogger::totalLoggers(), senders);
    EXPECT_EQ(Helpers(), 1);
    EXPECT_EQ(Count("The apps is initialized..."), 1u);
    EXPECT_EQ(Calls(AnalyticsClients::kGameAnalytics), Lines{R"({"call":"Initialize"})"});
}

TEST_F(AppsIntegrationTest, WithEverySwitchOffOnlyTheHelperAndTheLogLineRemain) {
    const size_t before = infos.size();
    Install(AllOff());
    AppsIntegration::AutoInitialize();
    EXPECT_TRUE(AppsIntegration::isInited());
    EXPECT_FALSE(ADSManager::isInited());  // ads are off in the code's defaults too
    EXPECT_FALSE(EventsLogger::isHasLoggers());
    ASSERT_NE(AppsIntegration::objectHelper(), nullptr);
    EXPECT_NE(AppsIntegration::objectHelper()->FindComponent<apps::IntegrationHelper>(), nullptr);
    EXPECT_EQ(Lines(infos.begin() + static_cast<long>(before), infos.end()), Lines{"The apps is initialized..."});
    // It survives a scene load.
    runtime->LoadSceneFromJson("Main", R"({"objects":[]})");
    Step();
    EXPECT_NE(AppsIntegration::objectHelper(), nullptr);
}

// Interstitials and rewarded videos ignore their switches, but the manager refuses the banner
// until it is enabled. The log holds only the start-up line, which shows that this maker writes
// nothing.
TEST_F(AppsIntegrationTest, TheSilentMakerShowsEveryAdAtOnceButBannersOnlyOnceSwitchedOn) {
    auto s = AllOff();
    s->integrateADS = true;
    s->showADSType = apps::ShowADSType::Non;
    Install(std::move(s));
    const size_t before = infos.size();
    AppsIntegration::AutoInitialize();
    EXPECT_TRUE(ADSManager::ShowInterstitial("menu"));
    EXPECT_TRUE(ADSManager::ShowRewardedVideo("shop", [] { FAIL() << "the silent maker grants nothing"; }));
    EXPECT_FALSE(ADSManager::DisplayBanner());
    ADSManager::enableBanner(true);
    EXPECT_TRUE(ADSManager::DisplayBanner());
    EXPECT_EQ(Lines(infos.begin() + static_cast<long>(before), infos.end()), Lines{"The apps is initialized..."});
}

TEST_F(AppsIntegrationTest, PauseAndResumeReachEachPauseAwareIntegration) {
    Install(std::make_unique<AppsSettings>()).tenjinApiKey = "HRBIY5E1C6M8U0R9C3V4N9Q2Z7C2L2A3";
    AppsIntegration::AutoInitialize();
    // Drops the calls made during start-up, so that what follows comes from the pause and resume
    // alone.
    ClearCalls();
    runtime->SetAppPaused(true);
    runtime->SetAppPaused(false);
    EXPECT_EQ(Calls(AnalyticsClients::kAppMetrica),
              (Lines{R"({"call":"PauseSession"})", R"({"call":"ResumeSession"})"}));
    EXPECT_EQ(Calls(AnalyticsClients::kTenjin),
              (Lines{R"({"call":"GetInstance","apiKey":"****************************W4J9"})",
                     R"({"call":"SetAppStoreType","store":"google play"})", R"({"call":"Connect"})"}));
}

// The settings are checked before the helper object is created, so a failed start leaves nothing
// in the scene.
TEST_F(AppsIntegrationTest, MissingSettingsSetNothingUp) {
    try {
        AppsIntegration::Initialize(nullptr);
        ADD_FAILURE() << "started without settings";
    } catch (const platform::NullReferenceException& e) {
        EXPECT_STREQ(e.what(), "AppsSettings not found in resource folder!");
    }
    EXPECT_FALSE(AppsIntegration::isInited());
    EXPECT_EQ(Helpers(), 0);
}

TEST_F(AppsIntegrationTest, AFailingStepEndsTheStartUpWithTheStepsBeforeItDone) {
    auto s = AllOff();
    s->integrateADS = true;
    s->showADSType = apps::ShowADSType::Non;
    s->integrateTenjin = true;
    // Claims the ads manager first, so the ads step of the start-up finds it taken and throws. The
    // helper was made before that step and is not removed again, while the start-up does not count
    // as done.
    ADSManager::Initialize(std::make_shared<apps::ADSDebugger>("####### Debuger ######", false), true, 30);
    EXPECT_THROW(AppsIntegration::Initialize(s.get()), apps::exception::ReinitializedException);
    EXPECT_FALSE(AppsIntegration::isInited());
    EXPECT_EQ(Helpers(), 1);
    EXPECT_FALSE(EventsLogger::isHasLoggers());  // Tenjin comes after the ads
}

// The integration state is static and would otherwise outlive the runtime it was built on.
// Destroying the runtime has to reset it without an explicit Shutdown call.
TEST_F(AppsIntegrationTest, TheIntegrationsEndWithTheirRuntime) {
    AppsSettings settings;
    settings.integrateADS = true;
    settings.tenjinApiKey = "HRBIY5E1C6M8U0R9C3V4N9Q2Z7C2L2A3";
    AppsIntegration::Initialize(&settings);
    ASSERT_TRUE(ADSManager::isInited());
    env.reset();
    // The runtime is gone after the reset above, so the fixture's pointer is cleared to keep later
    // code from using it.
    runtime = nullptr;
    EXPECT_FALSE(AppsIntegration::isInited());
    EXPECT_FALSE(ADSManager::isInited());
    EXPECT_FALSE(EventsLogger::isHasLoggers());
    EXPECT_EQ(apps::TenjinManager::trackingState(), apps::TrackingState::Undefined);
}
