/*
 * Calls the analytics clients and compares the exact JSON text each call leaves behind, in a file
 * per service or in memory. The clients come from a subsystem of the fixture's Runtime, and a new
 * Runtime over the same data folder plays the part of a later run of the game. Whole lines are
 * compared, so key order and default values are pinned along with the content. Further tests cover
 * the parameter list, the masking of keys and the choice of mode from the environment.
 */
#include "platform/analytics/AnalyticsClients.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsParameters.h"
#include "platform/core/Runtime.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// A file that does not exist gives an empty list, so a missing outbox shows up as a failed
// comparison and not as an exception.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsClientsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel test runs out of each other's folders.
        // Clearing the folder first removes what an aborted run with the same id may have left.
        dataDir = fs::temp_directory_path() /
                  ("hubrush-analytics-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dataDir);
        NewRuntime();
    }
    void TearDown() override {
        // The runtime goes first, so nothing it still does on the way out can land in a folder
        // already removed.
        runtime.reset();
        fs::remove_all(dataDir);
    }
    // Destroys the old runtime before making the next, so two never share the folder. Files on
    // disk are kept, but a mode set on the old runtime's clients is not carried over by this code.
    // References from Clients() end here and must be fetched again.
    void NewRuntime() {
        runtime.reset();
        RuntimeOptions o;
        o.dataDir = dataDir.string();
        runtime = std::make_unique<Runtime>(o);
        runtime->GetLog().SetEcho(false);
    }
    AnalyticsClients& Clients() { return runtime->GetSubsystem<AnalyticsClients>(); }
    fs::path Outbox(const char* service) const { return dataDir / "analytics" / (std::string(service) + ".jsonl"); }

    fs::path dataDir;
    std::unique_ptr<Runtime> runtime;
};

// 32 characters long, so its masked form is 28 asterisks followed by 2345.
constexpr const char* kKey = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";

}  // namespace

TEST_F(AnalyticsClientsTest, TheOutboxHoldsEveryCallInOrderWithTheKeyMaskedAndKeepsEarlierRuns) {
    {
        // The inner block lets go of the client before NewRuntime destroys the runtime it came
        // from.
        auto metrica = Clients().AppMetrica();
        AppMetricaConfig config;
        config.apiKey = kKey;
        metrica->Activate(config);
        metrica->ReportEvent("level_start", AnalyticsParameters{{"level_number", 7}, {"level_name", "level_3"}});
        metrica->SendEventsBuffer();
    }
    NewRuntime();  // a second run appends
    // Parameters given as ready text are logged under "json" as an escaped string, whereas the
    // list above is logged under "parameters" as an object.
    Clients().AppMetrica()->ReportEvent("shop", std::string(R"({"open":"null"})"));

    const auto lines = ReadLines(Outbox(AnalyticsClients::kAppMetrica));
    // An ASSERT, because the lines below index up to lines[3]. Three calls come from the first run
    // and one from the second, so a file truncated on opening would hold just one.
    ASSERT_EQ(lines.size(), 4u);
    // Only the key was set, so the remaining values here are the config's defaults.
    EXPECT_EQ(lines[0],
              R"({"call":"Activate","apiKey":"****************************2345","sessionTimeoutSec":10,"logs":false,)"
              R"("handleFirstActivationAsUpdate":false,"statisticsSending":true,"locationTracking":false})");
    EXPECT_EQ(lines[1],
              R"({"call":"ReportEvent","name":"level_start","parameters":{"level_number":7,"level_name":"level_3"}})");
    EXPECT_EQ(lines[2], R"({"call":"SendEventsBuffer"})");
    EXPECT_EQ(lines[3], R"({"call":"ReportEvent","name":"shop","json":"{\"open\":\"null\"}"})");
}

TEST_F(AnalyticsClientsTest, EachServiceHasItsOwnOutboxAndTenjinInstancesAreAskedForWithAMaskedKey) {
    auto tenjin = Clients().TenjinInstance(kKey);
    tenjin->SetAppStoreType(TenjinAppStore::GooglePlay);
    tenjin->Connect();
    // The same instance comes back, yet the request is logged again, which is why the Tenjin
    // outbox below ends with a second GetInstance line.
    EXPECT_EQ(Clients().TenjinInstance(kKey), tenjin);  // one instance per key
    auto ga = Clients().GameAnalytics();
    ga->Initialize();
    ga->NewAdEvent(GameAnalyticsAdAction::RewardReceived, GameAnalyticsAdType::RewardedVideo, "standard", "shop");

    // The clients are still held here, so each line must have reached the file by the time its
    // call returned, not at shutdown.
    EXPECT_EQ(ReadLines(Outbox(AnalyticsClients::kTenjin)),
              (std::vector<std::string>{R"({"call":"GetInstance","apiKey":"****************************2345"})",
                                        R"({"call":"SetAppStoreType","store":"google play"})",
                                        R"({"call":"Connect"})",
                                        R"({"call":"GetInstance","apiKey":"****************************2345"})"}));
    EXPECT_EQ(ReadLines(Outbox(AnalyticsClients::kGameAnalytics)),
              (std::vector<std::string>{
                  R"({"call":"Initialize"})",
                  R"({"call":"NewAdEvent","action":"reward received","adType":"rewarded video","adSdkName":"standard","placement":"shop"})"}));
}

TEST_F(AnalyticsClientsTest, SilentClientsWriteNothingAndRecordingClientsKeepTheCallsInMemory) {
    Clients().SetMode(AnalyticsClientMode::Silent);
    Clients().AppMetrica()->ReportEvent("nothing");
    Clients().TenjinInstance(kKey)->Connect();
    // Silent mode must not even create the folder, so the check is on the folder and not on single
    // outboxes.
    EXPECT_FALSE(fs::exists(dataDir / "analytics"));

    NewRuntime();
    Clients().SetMode(AnalyticsClientMode::Recording);
    // 0.5 has an exact binary form, so it prints as 0.5 whether it is kept as a float or widened
    // to a double.
    Clients().GameAnalytics()->NewDesignEvent("IAP:coins", 0.5f);
    EXPECT_EQ(Clients().Recorder(AnalyticsClients::kGameAnalytics)->Lines(),
              std::vector<std::string>{R"({"call":"NewDesignEvent","eventId":"IAP:coins","value":0.5})"});
    EXPECT_FALSE(fs::exists(dataDir / "analytics"));
}

TEST_F(AnalyticsClientsTest, AnOutboxThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
    fs::create_directories(dataDir);
    // A plain file now holds the folder's name, so the outbox can't be created below it. The
    // temporary stream closes at the end of the statement, before the first client call.
    std::ofstream(dataDir / "analytics") << "a file where the folder should be";
    std::vector<std::string> warnings;
    runtime->GetLog().Subscribe([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning) warnings.push_back(m.text);
    });
    auto metrica = Clients().AppMetrica();
    EXPECT_NO_THROW(metrica->ResumeSession());
    EXPECT_NO_THROW(metrica->PauseSession());
    // Two calls fail to write but only one warning may appear. The ASSERT also guards the index on
    // the next line.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("appmetrica.jsonl"), std::string::npos) << warnings[0];
}

TEST(AnalyticsParameters, KeysKeepTheirFirstPlaceTextStaysTextAndEnumerationsShowTheirName) {
    AnalyticsParameters p;
    p.Set("a", 1);
    p.Set("b", "text");
    p.Set("c", 2.5);
    p.Set("d", EnumeratedValue{5, "watched"});
    // Setting an existing key replaces its value, here even with another type, but keeps its
    // position: "a" still comes first in the output, now as false.
    p.Set("a", false);
    EXPECT_EQ(p.ToJson().dump(), R"({"a":false,"b":"text","c":2.5,"d":"watched"})");
    ASSERT_NE(p.Find("d"), nullptr);
    // The JSON shows only the name "watched"; the number 5 stays readable through the stored
    // value.
    EXPECT_EQ(std::get<EnumeratedValue>(*p.Find("d")).value, 5);
    EXPECT_EQ(p.Find("missing"), nullptr);
}

// Up to four characters are hidden completely, since showing the last four would reveal the whole
// text: "abcd" becomes "****". From five on, the last four show: "abcde" becomes "*bcde".
TEST(AnalyticsMasking, ASecretShowsOnlyItsLengthAndLastFourCharacters) {
    struct Row {
        const char* secret;
        const char* masked;
    } rows[] = {{"", ""}, {"abc", "***"}, {"abcd", "****"}, {"abcde", "*bcde"}, {kKey, "****************************2345"}};
    for (const Row& r : rows) EXPECT_EQ(MaskSecret(r.secret), r.masked) << r.secret;
}

TEST_F(AnalyticsClientsTest, TheEnvironmentPicksSilentClientsAndAnUnknownModeFallsBackToTheOutbox) {
    ::setenv(AnalyticsClients::kModeVariable, "silent", 1);
    // The variable is set before the runtime is made, and a fresh runtime is needed for each value
    // because the mode is held by the clients of the old one.
    NewRuntime();
    EXPECT_EQ(Clients().Mode(), AnalyticsClientMode::Silent);

    ::setenv(AnalyticsClients::kModeVariable, "loud", 1);
    NewRuntime();
    std::vector<std::string> warnings;
    // Subscribing after the runtime is built still catches the warning, because the variable is
    // read when the clients are first asked for, in the Mode() call below. Asking for them earlier
    // would lose it.
    runtime->GetLog().Subscribe([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning) warnings.push_back(m.text);
    });
    EXPECT_EQ(Clients().Mode(), AnalyticsClientMode::Outbox);
    ::unsetenv(AnalyticsClients::kModeVariable);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "HUBRUSH_ANALYTICS_CLIENTS must be \"outbox\" or \"silent\"; using the outbox."});
}
