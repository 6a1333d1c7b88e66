/*
 * Runs GameEventCollector through the start, win and loss of a level and compares the dictionaries
 * that arrive at the analytics side. The level progress and the list of templates reach the
 * collector through the DI container, and a sender added to the events logger records what comes
 * out. MakeStarted has to run before MakeWin or MakeLose, with the timer started for the time
 * played. The container outlives each test, so the fixture registers its services before a test
 * and removes them after it.
 */
#include "Main/GameEventCollector.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/Timer.h"
#include "Main/Level/LevelsContainer.h"
#include "apps/ADSDebugger.h"
#include "apps/AppsFixture.h"

using Engine::DI::DIContainer;

namespace {

// The defaults, player level 1 and id 0, stand for progress that has just begun; tests set the
// fields before MakeStarted.
struct ProgressAt : Main::Level::ILevelsData, Engine::DI::TrackedObject {
    int player = 1, id = 0;
    int playerLevel() const override { return player; }
    int idLevel() const override { return id; }
    bool isTestingMode() const override { return false; }
    int indexTestLevel() const override { return 0; }
    void LevelFailed() override {}
    void LevelCompleted() override {}
};

// Keeps "<event> <dictionary>" of every progress event.
class ProgressSender : public apps::IEvent {
public:
    // Other kinds of event are dropped, so the list holds progress events alone and its size can
    // be checked.
    void CustomEvent(const std::string&) override {}
    void CustomEvent(const std::string&, const platform::AnalyticsParameters&) override {}
    void SessionEvent(const std::string&, apps::SessionStatue) override {}
    void ProgressStartedEvent(const apps::ProgressStartInfo& i) override { Keep("start", i); }
    void ProgressFailedEvent(const apps::ProgressFailedInfo& i) override { Keep("failed", i); }
    void ProgressCompletedEvent(const apps::ProgressCompletedInfo& i) override { Keep("completed", i); }
    void ErrorEvent(apps::ErrorSeverity, const std::string&) override {}
    void IAPEvent(apps::InAppInfo) override {}
    void AdEvent(apps::EventADSName, apps::AdType, const std::string&, apps::EventADSResult) override {}
    std::vector<std::string> events;

private:
    // Takes all three infos as a ProgressStartInfo reference. The time and result fields in the
    // expected texts appear only because ToDictionary runs the version of the actual type.
    void Keep(const char* kind, const apps::ProgressStartInfo& i) {
        events.push_back(std::string(kind) + " " + i.ToDictionary().ToJson().dump());
    }
};

class GameEventCollectorTest : public appstest::AppsTest {
protected:
    // The base fixture is set up first. Five templates are the default; a test that needs another
    // count calls Templates again.
    void SetUp() override {
        AppsTest::SetUp();
        apps::EventsLogger::AddEvent(sender);
        DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(&progress);
        Templates(5);
    }
    // The container holds the address of the progress member, so the registration must go before
    // the fixture does. The base fixture is torn down last.
    void TearDown() override {
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
        DIContainer::Clear<IGameEventCollector>();
        AppsTest::TearDown();
    }
    // Only the number of entries matters here; the levels themselves stay default-made.
    // Registering again puts the new group in place of the old one.
    void Templates(int count) {
        auto group = std::make_shared<Main::Level::LevelsContainer::LevelsGroup>();
        group->_levels.resize(static_cast<size_t>(count));
        DIContainer::RegisterAsSingle<Main::Level::ILevelsGroup>(group);
    }
    // Every call creates another collector and restarts the clock. A test that needs start and end
    // on the same collector must keep the reference.
    GameEventCollector& Collector() {
        auto& c = MakeComponent<GameEventCollector>("collector");
        Engine::Timer::Initialize();  // the level clock, as the game manager starts it
        return c;
    }

    ProgressAt progress;
    std::shared_ptr<ProgressSender> sender = std::make_shared<ProgressSender>();
};

// The closing brace is left off on purpose of reuse: a start adds just the brace, an end first
// adds its time and result. With five templates, level 12 reports loop 2, which agrees with the
// whole part of 12 / 5.
constexpr const char* kLevel12 =
    R"({"level_number":12,"level_name":"level_2","level_count":2,"level_diff":"easy","level_loop":2,"level_random":1,)"
    R"("level_type":"standard","game_mode":"standard")";

}  // namespace

TEST_F(GameEventCollectorTest, AStartReportsThePlayerLevelTheTemplateAndTheLoop) {
    progress.player = 12;
    progress.id = 2;
    Collector().MakeStarted();
    EXPECT_EQ(sender->events, std::vector<std::string>{std::string("start ") + kLevel12 + "}"});
}

TEST_F(GameEventCollectorTest, AWinAndALossCarryTheTimePlayedAndTheirResult) {
    progress.player = 12;
    progress.id = 2;
    auto& collector = Collector();
    collector.MakeStarted();
    // The clock moves only here, between the start and both ends, so the win and the loss both
    // report 12.5.
    Advance(12.5f);
    collector.MakeWin();
    // The collector still sends a loss after a win; keeping to one end per level is checked in the
    // tests of GameManager. The reason goes out as text, "0", while progress and continue are
    // numbers.
    collector.MakeLose(0);
    ASSERT_EQ(sender->events.size(), 3u);
    EXPECT_EQ(sender->events[1],
              std::string("completed ") + kLevel12 + R"(,"time":"12.5","result":"win","progress":100,"continue":0})");
    EXPECT_EQ(sender->events[2], std::string("failed ") + kLevel12 +
                                     R"(,"time":"12.5","reason":"0","result":"lose","progress":0,"continue":0})");
}

TEST_F(GameEventCollectorTest, TheFirstLevelOfAResetProgressAndAnEmptyListReportAsTheyAre) {
    // With no templates the loop is reported as 0 and the event is still sent, with the default
    // progress of player level 1 and id 0.
    Templates(0);
    Collector().MakeStarted();
    EXPECT_EQ(sender->events,
              std::vector<std::string>{
                  R"(start {"level_number":1,"level_name":"level_0","level_count":0,"level_diff":"easy","level_loop":0,)"
                  R"("level_random":1,"level_type":"standard","game_mode":"standard"})"});
}

TEST_F(GameEventCollectorTest, AnEndBeforeAnyStartOrAStartWithoutLevelServicesIsANullReference) {
    // The level services are in place for the first two calls, so those throw for want of a start.
    // Then the group is removed and the start itself throws; nothing may have been sent in any of
    // the three.
    auto& collector = Collector();
    EXPECT_THROW(collector.MakeWin(), platform::NullReferenceException);
    EXPECT_THROW(collector.MakeLose(0), platform::NullReferenceException);
    DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
    EXPECT_THROW(collector.MakeStarted(), platform::NullReferenceException);
    EXPECT_TRUE(sender->events.empty());
}

TEST_F(GameEventCollectorTest, ItAsksForTheBannerWhenCreatedAndIsFoundInTheContainerAfterInjection) {
    auto& early = Collector();  // the facade is not initialised yet: refused
    auto maker = std::make_shared<apps::ADSDebugger>("####### Debuger ######", true);
    maker->useBanner(true);
    apps::ADSManager::Initialize(maker, true, 30);
    // Remembers how many messages exist already, so the comparison sees only those logged while
    // the second collector is created.
    const size_t before = infos.size();
    Collector();
    EXPECT_EQ(std::vector<std::string>(infos.begin() + static_cast<long>(before), infos.end()),
              std::vector<std::string>{"The Banner ad is Displayed."});

    // Two injections of the same collector must still leave it as the one the container hands out.
    // The second collector was never injected.
    early.Inject();
    early.Inject();
    const auto list = DIContainer::Bind<IGameEventCollector>();
    EXPECT_EQ(DIContainer::AsSingleton(list).Get(), &early);
}

// Trailing zeros and a needless decimal point are dropped, so 60 is "60". One third stops after
// seven digits, and 1234567.8f, stored as 1234567.75, rounds to 1234568.
TEST(GameEventCollectorTime, SecondsAreWrittenWithAtMostSevenSignificantDigits) {
    struct Row {
        float seconds;
        const char* text;
    } rows[] = {{12.5f, "12.5"}, {0.0f, "0"}, {0.1f, "0.1"}, {1.0f / 3.0f, "0.3333333"}, {1234567.8f, "1234568"},
                {60.0f, "60"}};
    for (const Row& r : rows) EXPECT_EQ(GameEventCollector::FormatTime(r.seconds), r.text) << r.seconds;
}
