/*
 * Checks how the static EventsLogger passes events to its senders, how it tracks sessions, and
 * what text the event records and the log sender produce. JournalSender writes into one vector
 * shared by all senders of a test, so the order of its entries is the order of delivery. The
 * logger is reached only through static calls, and the counts expected here hold only if its
 * sender list is empty when a test begins. The record tests need neither the logger nor a runtime.
 */
#include "apps/EventsLogger.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "apps/EventsDebug.h"
#include "apps/analytics/AppMetricaEvents.h"
#include "apps/exception/ArrayHasObjectNullException.h"

using apps::EventsLogger;
using apps::SessionStatue;

namespace {

// A sender that writes "<name> <event>" to a shared journal.
class JournalSender : public apps::IEvent {
public:
    // The journal is kept by reference, so no event may go through a sender once the fixture
    // owning the vector is gone.
    JournalSender(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}
    void CustomEvent(const std::string& e) override { Note("custom " + e); }
    // The plus sign tells this overload from the plain one in the journal; the parameters
    // themselves are not recorded.
    void CustomEvent(const std::string& e, const platform::AnalyticsParameters&) override { Note("custom+ " + e); }
    void SessionEvent(const std::string& s, SessionStatue st) override { Note("session " + s + " " + Name(st)); }
    void ProgressStartedEvent(const apps::ProgressStartInfo&) override { Note("start"); }
    void ProgressFailedEvent(const apps::ProgressFailedInfo&) override { Note("failed"); }
    void ProgressCompletedEvent(const apps::ProgressCompletedInfo&) override { Note("completed"); }
    void ErrorEvent(apps::ErrorSeverity, const std::string&) override { Note("error"); }
    void IAPEvent(apps::InAppInfo) override { Note("iap"); }
    void AdEvent(apps::EventADSName, apps::AdType, const std::string&, apps::EventADSResult) override { Note("ad"); }

private:
    void Note(const std::string& what) { journal_.push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>& journal_;
};

// The random flag is derived from the two levels: the defaults 7 and 3 differ, so it is true,
// while Start(3, 3) would make it false.
apps::ProgressStartInfo Start(int playerLevel = 7, int idLevel = 3) {
    return {playerLevel, "level_" + std::to_string(idLevel), idLevel, "easy", 0, playerLevel != idLevel, "standard",
            "standard"};
}
// The flag is passed in here instead of being derived from the levels, so a test can check both of
// its written forms with the other fields unchanged.
apps::ProgressFailedInfo Failed(bool isRandom) {
    return {7, "level_3", 3, "easy", 2, isRandom, "standard", "standard", "12.5", "0", 0, 0};
}
apps::ProgressCompletedInfo Completed() {
    return {7, "level_3", 3, "easy", 2, true, "standard", "standard", "12.5", 100, 0};
}

class EventsLoggerTest : public appstest::AppsTest {
protected:
    std::shared_ptr<JournalSender> Sender(const std::string& name) {
        return std::make_shared<JournalSender>(name, journal);
    }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(EventsLoggerTest, EveryEventReachesTheSendersFromTheLastAddedToTheFirst) {
    // The order inside the array counts as the order of adding, so the list becomes A, B and then
    // C from the next call.
    EventsLogger::AddEvents({Sender("A"), Sender("B")});
    EventsLogger::AddEvent(Sender("C"));
    EXPECT_EQ(EventsLogger::totalLoggers(), 3);
    EventsLogger::ProgressStartEvent(Start());
    EventsLogger::AdEvent(apps::EventADSName::video_ads_started, apps::AdType::rewarded, "shop",
                          apps::EventADSResult::start);
    // Each event finishes its round through the three senders before the next one begins; delivery
    // is not grouped by sender.
    EXPECT_EQ(journal, (std::vector<std::string>{"C start", "B start", "A start", "C ad", "B ad", "A ad"}));
    EventsLogger::ClearEvents();
    EXPECT_FALSE(EventsLogger::isHasLoggers());
    // With no senders left, an event is dropped quietly, so game code need not ask isHasLoggers
    // first.
    EXPECT_NO_THROW(EventsLogger::CustomEvent("nobody"));
}

TEST_F(EventsLoggerTest, ANullEntryStopsAddingThereAndKeepsTheEntriesBeforeIt) {
    try {
        // Entries are added one by one and not undone: A is in before the null is met, and C is
        // not added. The count is therefore 1, and a caller that catches the exception goes on
        // with a partly filled logger.
        EventsLogger::AddEvents({Sender("A"), nullptr, Sender("C")});
        ADD_FAILURE() << "accepted a null sender";
    } catch (const apps::exception::ArrayHasObjectNullException& e) {
        EXPECT_STREQ(e.what(), "One of objects in array has null value.");
    }
    EXPECT_EQ(EventsLogger::totalLoggers(), 1);
    // A null sender or a null array raises a different exception from a null inside an array, and
    // neither changes the count.
    EXPECT_THROW(EventsLogger::AddEvent(nullptr), platform::ArgumentNullException);
    EXPECT_THROW(EventsLogger::AddEvents(nullptr), platform::ArgumentNullException);
    EXPECT_EQ(EventsLogger::totalLoggers(), 1);
}

TEST_F(EventsLoggerTest, ASenderThatThrowsEndsTheFanOutBeforeTheSendersAddedEarlier) {
    EventsLogger::AddEvent(Sender("first"));
    // A real sender takes the middle place because it rejects the name used below. Delivery runs
    // last, this one, first, so the journal shows on which side of the throw each neighbour was.
    EventsLogger::AddEvent(std::make_shared<apps::analytics::AppMetricaEvents>(apps::analytics::AppMetricaInfo{}));
    EventsLogger::AddEvent(Sender("last"));
    EXPECT_THROW(EventsLogger::CustomEvent(":shop"), platform::FormatException);
    EXPECT_EQ(journal, std::vector<std::string>{"last custom :shop"});
    // A name the middle sender accepts passes through the whole list, which proves that the throw
    // removed nobody. The final entry comes from the sender added first, as it is served last.
    EventsLogger::CustomEvent("shop");  // the logger itself is unchanged
    EXPECT_EQ(journal.back(), "first custom shop");
}

TEST_F(EventsLoggerTest, SessionsAreCompletedOncePerStartAndCompletingAllSendsWhatIsLeft) {
    EventsLogger::AddEvent(Sender("S"));
    // Two starts of shop count as two open sessions. The single completion closes one of them, so
    // shop is still listed once, ahead of menu.
    EventsLogger::SessionEvent("shop", SessionStatue::Started);
    EventsLogger::SessionEvent("shop", SessionStatue::Started);
    EventsLogger::SessionEvent("menu", SessionStatue::Started);
    EventsLogger::SessionEvent("shop", SessionStatue::Completed);
    EventsLogger::SessionEvent("never", SessionStatue::Completed);  // still sent
    EXPECT_EQ(EventsLogger::ActiveSessions(), (std::vector<std::string>{"shop", "menu"}));
    // Drops the entries of the five calls above, so the comparison sees only what
    // CompleteAllSessions sends.
    journal.clear();
    EventsLogger::CompleteAllSessions();
    // Open sessions are completed in the order they were started, unlike senders, which are served
    // from the last to the first.
    EXPECT_EQ(journal, (std::vector<std::string>{"S session shop Completed", "S session menu Completed"}));
    EXPECT_TRUE(EventsLogger::ActiveSessions().empty());
}

TEST(ProgressRecords, DictionariesCarryTheStartEntriesThenTheirOwnInOrder) {
    // Comparing the dumped text checks key order as well as values. Player level 12 and level id 2
    // differ, so level_random is written as the number 1, not as true.
    EXPECT_EQ(Start(12, 2).ToDictionary().ToJson().dump(),
              R"({"level_number":12,"level_name":"level_2","level_count":2,"level_diff":"easy","level_loop":0,)"
              R"("level_random":1,"level_type":"standard","game_mode":"standard"})");
    // The result "lose" is not among the values given to Failed; the record adds it between reason
    // and progress.
    EXPECT_EQ(Failed(true).ToDictionary().ToJson().dump(),
              R"({"level_number":7,"level_name":"level_3","level_count":3,"level_diff":"easy","level_loop":2,)"
              R"("level_random":1,"level_type":"standard","game_mode":"standard","time":"12.5","reason":"0",)"
              R"("result":"lose","progress":0,"continue":0})");
    EXPECT_EQ(Failed(false).ToDictionary().ToJson()["level_random"], 0);
    // Here too the record supplies the result, "win", and there is no reason entry.
    EXPECT_EQ(Completed().ToDictionary().ToJson().dump(),
              R"({"level_number":7,"level_name":"level_3","level_count":3,"level_diff":"easy","level_loop":2,)"
              R"("level_random":1,"level_type":"standard","game_mode":"standard","time":"12.5","result":"win",)"
              R"("progress":100,"continue":0})");
}

TEST(InAppInfo, TheShortFormBuysOneWithoutReceiptOrSignature) {
    // The short form fills the gaps with the texts "1" and "Null" instead of leaving the strings
    // empty, so code testing for a missing receipt must compare with "Null".
    const apps::InAppInfo info("coins_100", "USD", 0.99, "consumable");
    EXPECT_EQ(info.Quantity, "1");
    EXPECT_EQ(info.Receipt, "Null");
    EXPECT_EQ(info.SignatureAndTransactionID, "Null");
    // In the long form the quantity is a string and stands before the price.
    const apps::InAppInfo full("coins_100", "USD", "3", 0.99, "consumable", "r", "s");
    EXPECT_EQ(full.Quantity + full.Receipt + full.SignatureAndTransactionID, "3rs");
}

TEST_F(EventsLoggerTest, TheLogSenderWritesOneExactLinePerEvent) {
    apps::EventsDebug debug;
    // Constructing the sender already logs a line, so infos is not empty before the first row
    // runs.
    EXPECT_EQ(infos.back(), "Events is initialized");
    // The rows only store the calls; each runs in the loop below, so the newest log line belongs
    // to the row being compared. Colons in event and session names come out as slashes. The
    // progression number is the player level, 7, and not the level id, 3.
    struct Row {
        std::function<void()> send;
        const char* line;
    } rows[] = {
        {[&] { debug.CustomEvent("a:b"); }, "Design-Event, Event name: a/b"},
        {[&] { debug.CustomEvent("shop:open", {{"coins", 5}, {"kind", "free"}}); },
         R"(Design-Event, Event name: shop/open, values: {"coins":5,"kind":"free"})"},
        {[&] { debug.SessionEvent("menu:main", SessionStatue::Completed); },
         "Session-Event, session name: menu/main, statue: Completed"},
        {[&] { debug.ErrorEvent(apps::ErrorSeverity::Warning, "low memory"); },
         "Error-Event, Severity: Warning, message: low memory"},
        {[&] { debug.ProgressStartedEvent(Start()); }, "Progress-Event, ProgressionStatus: Started, progression: 7"},
        {[&] { debug.ProgressFailedEvent(Failed(true)); },
         "Progress-Event, ProgressionStatus: Failed, progression: 7, Reason: 0"},
        {[&] { debug.ProgressCompletedEvent(Completed()); },
         "Progress-Event, ProgressionStatus: Completed, progression: 7"},
        {[&] { debug.IAPEvent({"coins_100", "USD", 0.99, "consumable"}); },
         "IAP-Event, inappID: coins_100, currency: USD, price: 0.99, inapp_type: consumable"},
        {[&] {
             // The overload with an event name and a result logs under "Ad-Event"; the shorter one
             // in the next row logs under "Ads-Event" and words its fields differently.
             debug.AdEvent(apps::EventADSName::video_ads_watch, apps::AdType::interstitial, "level_win",
                           apps::EventADSResult::watched);
         },
         "Ad-Event, eventADSName: video_ads_watch, adType: interstitial, placement: level_win, result: watched"},
        {[&] { debug.AdEvent(apps::AdType::rewarded, "shop"); }, "Ads-Event, Type: rewarded, Placement: shop"},
    };
    for (const Row& r : rows) {
        r.send();
        EXPECT_EQ(infos.back(), r.line);
    }
}
