/*
 * Checks the integration settings in three states: as a default-constructed object holds them, as
 * the asset named AppsSettings brings them in, and as ReadJson rejects them when a value is bad.
 * The plain tests need no runtime. The fixture tests take one from their base class, either to
 * load the asset or to build the LoadContext whose file name opens each expected message.
 */
#include "apps/AppsSettings.h"

#include <cctype>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "platform/core/LoadContext.h"

using apps::AppsSettings;

TEST(AppsSettings, AFreshSettingsAssetHasAdsOffTheSimulatorChosenAndEverySenderOn) {
    const AppsSettings s;
    EXPECT_TRUE(s.autoInitialize);
    EXPECT_FALSE(s.integrateADS);
    EXPECT_EQ(s.showADSType, apps::ShowADSType::Simulator);
    EXPECT_TRUE(s.integrateGameAnalytics);
    EXPECT_TRUE(s.integrateAppMetrica);
    EXPECT_TRUE(s.integrateTenjin);
    EXPECT_TRUE(s.tenjinApiKey.empty());  // no key is built in
    EXPECT_TRUE(s.debugMode);

    const apps::analytics::AppMetricaInfo& m = s.appMetricaInfo;
    EXPECT_TRUE(m.ApiKey.empty());
    EXPECT_TRUE(m.ExceptionsReporting);
    EXPECT_EQ(m.SessionTimeoutSec, 50);
    EXPECT_FALSE(m.LocationTracking);
    EXPECT_TRUE(m.Logs);
    EXPECT_FALSE(m.HandleFirstActivationAsUpdate);
    EXPECT_TRUE(m.StatisticsSending);
}

TEST(AppsSettings, AFreshADSInfoAllowsEveryKindAndThirtySecondsBetweenAutomaticInterstitials) {
    const apps::ADSInfo a;
    EXPECT_TRUE(a.useBanner);
    EXPECT_TRUE(a.useInterstitial);
    EXPECT_TRUE(a.useRewardedVideo);
    // Exact float comparison works here because 30 has an exact binary form.
    EXPECT_EQ(a.showInterstitialEvery, 30.0f);
}

class AppsSettingsFileTest : public appstest::AppsTest {};

TEST_F(AppsSettingsFileTest, TheShippedSettingsTurnOnTheSimulatorAllSendersAndTheDebugSender) {
    auto* s = runtime->Assets().LoadResource<AppsSettings>("AppsSettings");
    // ASSERT ends the test on a null result, since the lines below dereference the pointer.
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->autoInitialize);
    EXPECT_TRUE(s->integrateADS);
    EXPECT_EQ(s->showADSType, apps::ShowADSType::Simulator);
    EXPECT_TRUE(s->adsInfo.useBanner);
    EXPECT_TRUE(s->integrateGameAnalytics && s->integrateAppMetrica && s->integrateTenjin && s->debugMode);
    EXPECT_FALSE(s->appMetricaInfo.ApiKey.empty());
    ASSERT_EQ(s->tenjinApiKey.size(), 32u);
    for (char c : s->tenjinApiKey) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(c)) << c;
}

TEST_F(AppsSettingsFileTest, AValueThatCannotBeUsedFailsNamingTheFileAndTheField) {
    struct Row {
        const char* json;
        const char* message;
    } rows[] = {
        {R"({"showADSType": 3})", "AppsSettings.json: /showADSType: expected 0 (Simulator), 1 (Debug) or 2 (Non)"},
        {R"({"appMetricaInfo": {"SessionTimeoutSec": -1}})",
         "AppsSettings.json: /appMetricaInfo/SessionTimeoutSec: expected a whole number of seconds >= 0"},
        {R"({"adsInfo": {"useBanner": 1}})", "AppsSettings.json: /adsInfo/useBanner: "},
        {R"({"tenjinKey": "X"})", "AppsSettings.json: /tenjinKey: unknown field"},
    };
    for (const Row& r : rows) {
        // A new object for each row keeps fields read from one input out of the next.
        AppsSettings s;
        platform::LoadContext ctx(runtime, "AppsSettings.json");
        try {
            s.ReadJson(nlohmann::json::parse(r.json), ctx);
            ADD_FAILURE() << r.json << " was accepted";
        } catch (const platform::DataFileError& e) {
            // With position 0, rfind can match only at the start, so this is a prefix test. The
            // useBanner row stops after the colon and space and so leaves the wording that follows
            // it open.
            EXPECT_EQ(std::string(e.what()).rfind(r.message, 0), 0u) << e.what();
        }
    }
}
