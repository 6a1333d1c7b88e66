// The ads and analytics example scene: its buttons reach the ads facade and
// the event logger with the placements, names and values they show.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Examples/ExampleProgress.h"
#include "apps/AppsFixture.h"
#include "apps/IEvent.h"
#include "apps/InAppInfo.h"
#include "apps/ProgressCompletedInfo.h"
#include "apps/ProgressFailedInfo.h"
#include "apps/ProgressStartInfo.h"
#include "platform/render/ui/UiInputField.h"
#include "platform/render/ui/UiRect.h"
#include "platform/save/Preferences.h"

namespace {

// Keeps what the logger hands on, one line per event.
class RecordingSender : public apps::IEvent {
public:
    std::vector<std::string> lines;
    // Purchases are kept whole instead of as text, so that a test can compare the price exactly.
    std::vector<apps::InAppInfo> purchases;
    void CustomEvent(const std::string& name) override { lines.push_back("custom " + name); }
    void CustomEvent(const std::string& name, const platform::AnalyticsParameters&) override {
        lines.push_back("custom " + name + " +values");
    }
    // Session, error and ad events are dropped, which lets the tests compare the whole of lines
    // without allowing for them.
    void SessionEvent(const std::string&, apps::SessionStatue) override {}
    void ProgressStartedEvent(const apps::ProgressStartInfo& p) override { lines.push_back(Progress("start", p)); }
    void ProgressFailedEvent(const apps::ProgressFailedInfo& p) override { lines.push_back(Progress("failed", p)); }
    void ProgressCompletedEvent(const apps::ProgressCompletedInfo& p) override {
        lines.push_back(Progress("completed", p) + " " + std::to_string(p.progress));
    }
    void ErrorEvent(apps::ErrorSeverity, const std::string&) override {}
    void IAPEvent(apps::InAppInfo info) override { purchases.push_back(info); }
    void AdEvent(apps::EventADSName, apps::AdType, const std::string&, apps::EventADSResult) override {}

private:
    // Failed and completed events are accepted as start info too, so one function writes the four
    // fields they share; the completed event adds its progress number afterwards.
    static std::string Progress(const std::string& what, const apps::ProgressStartInfo& p) {
        return what + " " + p.levelName + " " + p.difficulty + " " + p.levelType + " " + p.gameMode;
    }
};

// Opens the ads scene with a recorder attached to the event logger, then works the scene through
// pointer taps.
class ExampleAdsTest : public appstest::AppsTest {
protected:
    // Call this before anything else in a test, since sender is null until then. The recorder is
    // added after the first frame, so events logged while the scene loads do not appear in its
    // lists.
    void Open() {
        runtime->LoadSceneNow("ExampleAds");
        // The once-per-run start-up, as after the first scene of a run.
        if (!apps::AppsIntegration::isInited()) apps::AppsIntegration::Initialize();
        Step();
        ASSERT_TRUE(apps::ADSManager::isInited());
        sender = std::make_shared<RecordingSender>();
        apps::EventsLogger::AddEvent(sender);
    }
    // Press and release get a frame each, so the UI sees the button go down before it comes up.
    // The element must exist and carry a UiRect, as neither lookup is checked.
    void Tap(const std::string& element) {
        const glm::vec2 at = runtime->FindObjectByName(element)->FindComponent<platform::UiRect>()->Screen().Center();
        runtime->GetPointer().Queue({platform::PointerAction::Press, at});
        Step();
        runtime->GetPointer().Queue({platform::PointerAction::Release, at});
        Step();
    }
    platform::UiInputField& Field() {
        return *runtime->FindObjectByName("Event Name")->FindComponent<platform::UiInputField>();
    }
    std::shared_ptr<RecordingSender> sender;
};

TEST_F(ExampleAdsTest, EventButtonsSendTheFieldsTextTheirOwnNameAndThePurchase) {
    Open();
    Field().SetText("opened_store");
    Tap("SendButton");
    Tap("SendNamedButton");
    // Only the first button reads the field; the second sends its own fixed name although the
    // field still holds opened_store.
    EXPECT_EQ(sender->lines, (std::vector<std::string>{"custom opened_store", "custom level_up"}));
    Tap("BuyButton");
    ASSERT_EQ(sender->purchases.size(), 1u);
    const apps::InAppInfo& p = sender->purchases[0];
    EXPECT_EQ(p.InAppID, "rmvads");
    EXPECT_EQ(p.Currency, "US");
    EXPECT_EQ(p.InAppType, "Removead");
    // The literal is 1.99 rounded to a float and then widened to double. Comparing with plain 1.99
    // would fail, because the double nearest to 1.99 is a different number.
    EXPECT_EQ(p.Price, 1.9900000095367432) << "the 32-bit price, widened";
}

TEST_F(ExampleAdsTest, AdButtonsUseTheirPlacementsAndAWatchedRewardedVideoWritesIntoTheField) {
    Open();
    Tap("InterstitialButton");
    EXPECT_EQ(apps::ADSManager::InterstitialPlacement(), "OnFinished");
    // The test reports the close itself, so the interstitial is over before the rewarded button is
    // tapped.
    apps::ADSManager::InterstitialAdClosed();
    Tap("RewardedButton");
    EXPECT_EQ(apps::ADSManager::RewardVideoPlacement(), "Coins3X");
    // Completion is also reported by hand, and the text expected in the field below is the
    // response to it.
    apps::ADSManager::OnRewardedVideoAdCompleted();
    EXPECT_EQ(Field().Text(), "OnCompletedRewardedVideo");
}

TEST_F(ExampleAdsTest, LevelButtonsReportProgressAndAWinMovesTheSavedLevelOn) {
    Open();
    Tap("StartButton");
    Tap("WinButton");
    Tap("LoseButton");
    // The win moves the level on at once, so the loss is reported for Level2 although Start was
    // tapped only once. The closing 100 is the progress of the completed event.
    EXPECT_EQ(sender->lines, (std::vector<std::string>{"start Level1 easy normal classic",
                                                       "completed Level1 easy normal classic 100",
                                                       "failed Level2 easy normal classic"}));
    EXPECT_EQ(platform::Preferences::GetInt("level id"), 2);
    // Loading the scene again replaces its objects, so the 2 read below has to come from the saved
    // preference.
    runtime->LoadSceneNow("ExampleAds");
    Step();
    auto* progress = runtime->FindObjectByName("Ads And Analytics")->FindComponent<ExampleProgress>();
    EXPECT_EQ(progress->CurrentLevel(), 2) << "read back when enabled";
}

TEST_F(ExampleAdsTest, TheScenesButtonGoesBackToTheList) {
    Open();
    Tap("ScenesButton");
    // One more frame lets the scene change asked for by the tap take effect.
    Step();
    EXPECT_EQ(runtime->ActiveScene()->Name(), "ExampleScenes");
}

}  // namespace
