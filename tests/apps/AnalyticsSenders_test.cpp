// What each event becomes for AppMetrica, GameAnalytics and Tenjin, read
// from the recording clients.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "apps/TenjinManager.h"
#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/GameAnalyticsEvents.h"

using apps::analytics::AppMetricaEvents;
using apps::analytics::AppMetricaInfo;
using apps::analytics::GameAnalyticsEvents;
using platform::AnalyticsClients;
using Lines = std::vector<std::string>;

namespace {

// The fields are positional. The level number (7) and the level name (level_3) differ, so an
// expected string shows which of the two a sender used.
apps::ProgressStartInfo Start() { return {7, "level_3", 3, "easy", 2, true, "standard", "standard"}; }

// Builds each sender directly, without settings or start-up, so the recorded calls come from that
// one sender alone.
class SendersTest : public appstest::AppsTest {
protected:
    // Construction itself records an activation and a session resume. They are cleared here so
    // that a test sees only the calls it causes. The caller owns the sender, and its lifetime
    // matters: it listens to the log until it is destroyed.
    std::unique_ptr<AppMetricaEvents> Metrica(bool exceptionsReporting = true) {
        AppMetricaInfo info;
        info.ApiKey = "00000000-1111-2222-3333-444455556666";
        info.ExceptionsReporting = exceptionsReporting;
        auto m = std::make_unique<AppMetricaEvents>(info);
        ClearCalls();
        return m;
    }
};

}  // namespace

// The lines are compared in order, so activation has to come before the session resume. Only the
// key and location tracking are set here; the timeout of 50 seconds and the other flags are the
// defaults of AppMetricaInfo. The recorded key keeps just its last four characters.
TEST_F(SendersTest, AppMetricaActivatesThenResumesItsSessionWithTheKeyMasked) {
    AppMetricaInfo info;
    info.ApiKey = "00000000-1111-2222-3333-444455556666";
    info.LocationTracking = true;
    AppMetricaEvents metrica(info);
    EXPECT_EQ(Calls(AnalyticsClients::kAppMetrica),
              (Lines{R"({"call":"Activate","apiKey":"********************************6666","sessionTimeoutSec":50,)"
                     R"("logs":true,"handleFirstActivationAsUpdate":false,"statisticsSending":true,"locationTracking":true})",
                     R"({"call":"ResumeSession"})"}));
    // Asking for location tracking also starts the device's location service, beyond setting the
    // flag in the activation call.
    EXPECT_EQ(runtime->GetDevice().LocationStatus(), platform::LocationServiceStatus::Running);
}

// The part before the first colon becomes the event name and the remaining parts become nested
// JSON keys, so "shop:open:free" is sent as "shop" with open containing free. A name without a
// colon carries no JSON. An empty part in the middle is kept as an empty key, while a colon at
// either end is refused.
TEST_F(SendersTest, AppMetricaCustomEventNamesFollowTheColonRule) {
    auto metrica = Metrica();
    struct Row {
        const char* name;
        const char* call;  // nullptr: an error with this text
        const char* error;
    } rows[] = {
        {"shop", R"({"call":"ReportEvent","name":"shop"})", nullptr},
        {"shop:open:free", R"({"call":"ReportEvent","name":"shop","json":"{\"open\":{\"free\":\"null\"}}"})", nullptr},
        {"a::b", R"({"call":"ReportEvent","name":"a","json":"{\"\":{\"b\":\"null\"}}"})", nullptr},
        {"level:start:5", R"({"call":"ReportEvent","name":"level","json":"{\"start\":{\"5\":\"null\"}}"})", nullptr},
        {":shop", nullptr, "Ivalide format the ':' should be not the first or last on the eventName!..."},
        {"shop:", nullptr, "Ivalide format the ':' should be not the first or last on the eventName!..."},
        {":", nullptr, "Ivalide format the ':' should be not the first or last on the eventName!..."},
        {"", nullptr, "The string eventName has a an empty value!..."},
    };
    for (const Row& r : rows) {
        // Clearing for each row lets the comparison demand exactly one call, and lets the error
        // rows demand none.
        ClearCalls();
        if (r.call) {
            metrica->CustomEvent(r.name);
            EXPECT_EQ(Calls(AnalyticsClients::kAppMetrica), Lines{r.call}) << r.name;
            continue;
        }
        try {
            metrica->CustomEvent(r.name);
            ADD_FAILURE() << "accepted " << r.name;
        } catch (const platform::Exception& e) {
            EXPECT_STREQ(e.what(), r.error) << r.name;
            // The first character is the terminator only for the empty name, which is an
            // ArgumentException; the misplaced colons are a FormatException.
            EXPECT_STREQ(e.TypeName(), r.name[0] ? "FormatException" : "ArgumentException") << r.name;
        }
        // The name is checked before anything is sent, so a refused event leaves no partial call
        // behind.
        EXPECT_TRUE(Calls(AnalyticsClients::kAppMetrica).empty()) << r.name;
    }
}

// Needs no runtime because the function is static and only builds text. The innermost value is the
// string "null", not a JSON null. Unlike CustomEvent, it accepts an empty text and returns an
// object with one empty key. Escaping matters: a raw \d inside a JSON string is not a valid
// escape, and the parser check would reject it.
TEST(DecomposeEventName, PlainPartsGiveNestedObjectsAndQuotesOrBackslashesAreEscaped) {
    struct Row {
        const char* text;
        const char* json;
    } rows[] = {
        {"a", R"({"a":"null"})"},
        {"a:b", R"({"a":{"b":"null"}})"},
        {"", R"({"":"null"})"},
        {R"(say "hi":c:\d)", R"({"say \"hi\"":{"c":{"\\d":"null"}}})"},
    };
    for (const Row& r : rows) {
        const std::string json = AppMetricaEvents::DecomposeEventName(r.text);
        EXPECT_EQ(json, r.json) << r.text;
        EXPECT_TRUE(nlohmann::json::accept(json)) << json;
    }
    // The overload for ready-made parts nests them as given, again keeping the empty one as a key.
    EXPECT_EQ(AppMetricaEvents::DecomposeEventName(std::vector<std::string>{"x", "", "y"}),
              R"({"x":{"":{"y":"null"}}})");
}

// The constructor has already resumed the session, so the first false changes nothing, and neither
// does the second true. Four calls therefore give two lines, one per real change of state.
TEST_F(SendersTest, AppMetricaPassesEachPauseChangeOnOnce) {
    auto metrica = Metrica();
    metrica->ApplicationPaused(false);  // already resumed
    metrica->ApplicationPaused(true);
    metrica->ApplicationPaused(true);
    metrica->ApplicationPaused(false);
    EXPECT_EQ(Calls(AnalyticsClients::kAppMetrica),
              (Lines{R"({"call":"PauseSession"})", R"({"call":"ResumeSession"})"}));
}

// Only exception entries are forwarded, as the type name, a colon and the message; the plain error
// entry before it must not appear.
TEST_F(SendersTest, AppMetricaReportsExceptionsFromTheLogOnlyWhenAskedTo) {
    for (bool reporting : {true, false}) {
        // Each pass destroys its sender at the end. The second pass relies on that: if the first
        // sender were still subscribed, its report would show up where an empty list is expected.
        auto metrica = Metrica(reporting);
        runtime->GetLog().Error("an error, not an exception");
        runtime->GetLog().Exception(platform::NullReferenceException("boom"), "Player/Hub.OnFrame");
        const Lines expected =
            reporting ? Lines{R"({"call":"ReportErrorFromLogCallback","message":"NullReferenceException: boom",)"
                              R"("stackTrace":"Player/Hub.OnFrame"})"}
                      : Lines{};
        EXPECT_EQ(Calls(AnalyticsClients::kAppMetrica), expected) << reporting;
    }
    // Gone senders no longer listen.
    ClearCalls();
    runtime->GetLog().Exception(platform::NullReferenceException("after"), "");
    EXPECT_TRUE(Calls(AnalyticsClients::kAppMetrica).empty());
}

// The order of the lines matters here. The progress, error and ad events are each followed by a
// flush of the event buffer, while the purchase and session events are not. The level_random flag
// goes out as the number 1, not as true.
TEST_F(SendersTest, AppMetricaProgressErrorPurchaseAndAdEvents) {
    auto metrica = Metrica();
    metrica->ProgressStartedEvent(Start());
    metrica->ErrorEvent(apps::ErrorSeverity::Critical, "disk full");
    metrica->IAPEvent({"coins_100", "USD", 0.99, "consumable"});
    metrica->SessionEvent("shop", apps::SessionStatue::Started);
    // Has to be set before the ad event, which reports the network state at that moment:
    // unreachable gives "connection":0.
    runtime->GetDevice().SetReachability(platform::NetworkReachability::NotReachable);
    metrica->AdEvent(apps::EventADSName::video_ads_started, apps::AdType::rewarded, "shop",
                     apps::EventADSResult::start);
    EXPECT_EQ(
        Calls(AnalyticsClients::kAppMetrica),
        (Lines{R"({"call":"ReportEvent","name":"level_start","parameters":{"level_number":7,"level_name":"level_3",)"
               R"("level_count":3,"level_diff":"easy","level_loop":2,"level_random":1,"level_type":"standard","game_mode":"standard"}})",
               R"({"call":"SendEventsBuffer"})",
               R"({"call":"ReportEvent","name":"error_events","parameters":{"error_severity":"Critical","message":"disk full"}})",
               R"({"call":"SendEventsBuffer"})",
               R"({"call":"ReportEvent","name":"payment_succeed","parameters":{"inapp_id":"coins_100","currency":"USD",)"
               R"("price":0.99,"inapp_type":"consumable"}})",
               R"({"call":"ReportEvent","name":"Session","parameters":{"name":"shop","state":"Started"}})",
               R"({"call":"ReportEvent","name":"video_ads_started","parameters":{"ad_type":"rewarded","placement":"shop",)"
               R"("result":"start","connection":0}})",
               R"({"call":"SendEventsBuffer"})"}));
}

// The action depends on the result, not on the event name, which is the same in each row and
// appears in no expected line. Success and cancel have no action, so nothing at all is sent for
// them.
TEST_F(SendersTest, GameAnalyticsSendsAnAdActionForEachResultThatHasOne) {
    GameAnalyticsEvents ga;
    EXPECT_EQ(Calls(AnalyticsClients::kGameAnalytics), Lines{R"({"call":"Initialize"})"});
    struct Row {
        apps::EventADSResult result;
        const char* action;  // nullptr: nothing sent
    } rows[] = {
        {apps::EventADSResult::not_available, "request"}, {apps::EventADSResult::start, "show"},
        {apps::EventADSResult::clicked, "clicked"},       {apps::EventADSResult::fail, "failed show"},
        {apps::EventADSResult::watched, "reward received"}, {apps::EventADSResult::success, nullptr},
        {apps::EventADSResult::cancel, nullptr},
    };
    for (const Row& r : rows) {
        ClearCalls();
        ga.AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::rewarded, "shop", r.result);
        const Lines expected =
            r.action ? Lines{std::string(R"({"call":"NewAdEvent","action":")") + r.action +
                             R"(","adType":"rewarded video","adSdkName":"standard","placement":"shop"})"}
                     : Lines{};
        EXPECT_EQ(Calls(AnalyticsClients::kGameAnalytics), expected) << Name(r.result);
    }
    ClearCalls();
    // The value 3 is outside the known ad types. The event is still sent, with the type
    // "undefined", instead of being dropped or throwing.
    ga.AdEvent(apps::EventADSName::video_ads_watch, static_cast<apps::AdType>(3), "menu",
               apps::EventADSResult::start);
    ga.AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::interstitial, "menu", apps::EventADSResult::start);
    EXPECT_EQ(Calls(AnalyticsClients::kGameAnalytics),
              (Lines{R"({"call":"NewAdEvent","action":"show","adType":"undefined","adSdkName":"standard","placement":"menu"})",
                     R"({"call":"NewAdEvent","action":"show","adType":"interstitial","adSdkName":"standard","placement":"menu"})"}));
}

TEST_F(SendersTest, GameAnalyticsMapsSeveritiesAndTreatsUnknownOnesAsUndefined) {
    GameAnalyticsEvents ga;
    ClearCalls();
    // Covers both ends: 0 and the out-of-range 9 give "undefined", 1 gives "debug" and 5 gives
    // "critical". Each of the four is sent, so an unknown severity never loses the message.
    for (int s : {0, 1, 5, 9}) ga.ErrorEvent(static_cast<apps::ErrorSeverity>(s), "m");
    const auto calls = Calls(AnalyticsClients::kGameAnalytics);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], R"({"call":"NewErrorEvent","severity":"undefined","message":"m"})");
    EXPECT_EQ(calls[1], R"({"call":"NewErrorEvent","severity":"debug","message":"m"})");
    EXPECT_EQ(calls[2], R"({"call":"NewErrorEvent","severity":"critical","message":"m"})");
    EXPECT_EQ(calls[3], R"({"call":"NewErrorEvent","severity":"undefined","message":"m"})");
}

// One progress start makes two calls: a progression named after the level number (Level_7) and a
// design event named after the level name (Level_level_3). That is why three events give four
// lines. A session event joins its name and state with a colon, and a custom name keeps its colons
// unchanged.
TEST_F(SendersTest, GameAnalyticsProgressUsesThePlayerLevelAndTheDesignEventTheLevelName) {
    GameAnalyticsEvents ga;
    ClearCalls();
    ga.ProgressStartedEvent(Start());
    ga.SessionEvent("shop", apps::SessionStatue::Completed);
    ga.CustomEvent("shop:open");
    const auto calls = Calls(AnalyticsClients::kGameAnalytics);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], R"({"call":"NewProgressionEvent","status":"start","progression":"Level_7"})");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. Together with the search for the ending below, it leaves the middle of the
    // custom fields unchecked.
    EXPECT_EQ(calls[1].rfind(R"({"call":"NewDesignEvent","eventId":"LevelDesign:Start:Level_level_3","customFields":{"level_number":7,)", 0), 0u)
        << calls[1];
    EXPECT_NE(calls[1].find(R"(},"mergeFields":false})"), std::string::npos) << calls[1];
    EXPECT_EQ(calls[2], R"({"call":"NewDesignEvent","eventId":"shop:Completed"})");
    EXPECT_EQ(calls[3], R"({"call":"NewDesignEvent","eventId":"shop:open"})");
}

TEST_F(SendersTest, TenjinConnectsAtOnceAndAgainOnlyWhenTheGameComesBack) {
    std::vector<apps::TrackingState> states;
    // Has to be set before the manager is built, because the constructor already connects and
    // reports its first state through this callback.
    apps::TenjinManager::CompletionTracking = [&](apps::TrackingState s) { states.push_back(s); };
    EXPECT_EQ(apps::TenjinManager::trackingState(), apps::TrackingState::Undefined);
    apps::TenjinManager tenjin("HRDEV7Q2M9K4X8B1N6C3V5Z0L2P7W4J9");
    const Lines connection{R"({"call":"GetInstance","apiKey":"****************************W4J9"})",
                           R"({"call":"SetAppStoreType","store":"google play"})", R"({"call":"Connect"})"};
    EXPECT_EQ(Calls(AnalyticsClients::kTenjin), connection);
    ClearCalls();
    // Going into pause sends nothing; the whole connection sequence, store type included, is
    // repeated on the way back. Each connection reports one state, which gives the two Authorized
    // entries.
    tenjin.ApplicationPaused(true);
    EXPECT_TRUE(Calls(AnalyticsClients::kTenjin).empty());
    tenjin.ApplicationPaused(false);
    EXPECT_EQ(Calls(AnalyticsClients::kTenjin), connection);
    EXPECT_EQ(states, (std::vector<apps::TrackingState>{apps::TrackingState::Authorized,
                                                         apps::TrackingState::Authorized}));
    // The callback is static and captures the local vector by reference, so it must not outlive
    // this test.
    apps::TenjinManager::CompletionTracking = nullptr;
}

// Ten events give nine lines, since the watched ad sends nothing. Colons are removed from custom
// names ("level:start" becomes "levelstart") and extra parameters are left out. Progress names end
// in the level number, and an ad name joins event, type and placement without separators.
TEST_F(SendersTest, TenjinEventNames) {
    apps::TenjinManager tenjin("HRDEV7Q2M9K4X8B1N6C3V5Z0L2P7W4J9");
    ClearCalls();
    tenjin.CustomEvent("level:start");
    tenjin.CustomEvent("shop:open", {{"ignored", 1}});
    tenjin.SessionEvent("shop", apps::SessionStatue::Started);
    tenjin.ProgressStartedEvent(Start());
    tenjin.ProgressFailedEvent({7, "level_3", 3, "easy", 2, true, "standard", "standard", "1", "0", 0, 0});
    tenjin.ProgressCompletedEvent({7, "level_3", 3, "easy", 2, true, "standard", "standard", "1", 100, 0});
    tenjin.ErrorEvent(apps::ErrorSeverity::Error, "disk full");
    tenjin.AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::rewarded, "shop", apps::EventADSResult::watched);
    tenjin.AdEvent(apps::EventADSName::video_ads_started, apps::AdType::rewarded, "shop", apps::EventADSResult::start);
    // A purchase with a receipt goes out as a transaction, not as a named event, and hands the
    // receipt and signature on unchanged.
    tenjin.IAPEvent({"coins_100", "USD", "3", 0.99, "consumable", "receipt", "sig"});
    EXPECT_EQ(Calls(AnalyticsClients::kTenjin),
              (Lines{R"({"call":"SendEvent","name":"levelstart"})", R"({"call":"SendEvent","name":"shopopen"})",
                     R"({"call":"SendEvent","name":"shop","value":"Started"})",
                     R"({"call":"SendEvent","name":"LevelStarte7"})", R"({"call":"SendEvent","name":"LevelFailed7"})",
                     R"({"call":"SendEvent","name":"LevelConmpleted7"})",
                     R"({"call":"SendEvent","name":"ErrorError, disk full"})",
                     R"({"call":"SendEvent","name":"video_ads_startedrewardedshop"})",
                     R"({"call":"Transaction","productId":"coins_100","currencyCode":"USD","quantity":1,"unitPrice":0.99,)"
                     R"("transactionId":null,"receipt":"receipt","signature":"sig"})"}));
}
