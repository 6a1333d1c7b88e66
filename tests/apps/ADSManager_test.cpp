/*
 * Checks the static advertising facade, which decides whether a banner, interstitial or rewarded
 * video may be shown and hands permitted requests to a maker. The tests give it a fake maker that
 * records the calls and keeps the callbacks, so that a test can close or complete an advert when
 * it chooses. Time moves only through the fixture's Advance, which lets the waiting interval be
 * checked right at its limit. The facade's state is shared by all callers, so a second Initialize
 * throws until Shutdown has cleared the first.
 */
#include "apps/ADSManager.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "apps/ADSSimulator.h"
#include "apps/exception/ArgumentEmptryOrNullException.h"
#include "apps/exception/ReinitializedException.h"

using apps::ADSManager;

namespace {

// A maker that records what the facade asks of it.
class FakeADS : public apps::IADS {
public:
    bool useBanner() const override { return banner; }
    void useBanner(bool v) override { banner = v; }
    bool useInterstitial() const override { return interstitial; }
    void useInterstitial(bool v) override { interstitial = v; }
    bool useRewardedVideo() const override { return rewarded; }
    void useRewardedVideo(bool v) override { rewarded = v; }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    void DisplayBanner() override { calls.push_back("DisplayBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void LoadInterstitial() override {}
    void LoadRewardedVideo() override {}
    bool IsInterstitialAvailable() override { return interstitialReady; }
    bool IsRewardedideoAvailable() override { return rewardedReady; }
    bool ShowInterstitial(const std::string& placement, Callback onClose) override {
        calls.push_back("ShowInterstitial " + placement);
        // Kept instead of being called, so the advert counts as open until the test runs it.
        closeInterstitial = std::move(onClose);
        return true;
    }
    bool ShowRewardedVideo(const std::string& placement, Callback onCompleted, Callback onClose) override {
        calls.push_back("ShowRewardedVideo " + placement);
        completeVideo = std::move(onCompleted);
        closeVideo = std::move(onClose);
        return true;
    }

    bool banner = true, interstitial = true, rewarded = true;
    bool interstitialReady = true, rewardedReady = true;
    // Each holds the callback of the latest request that reached the maker; a request the facade
    // refuses leaves them unchanged.
    Callback closeInterstitial, completeVideo, closeVideo;
    std::vector<std::string> calls;
};

class ADSManagerTest : public appstest::AppsTest {
protected:
    std::shared_ptr<FakeADS> Init(float every = 30.0f, bool autoInterstitial = true) {
        // The maker is shared with the facade, so a test can change what is ready and read the
        // calls after Initialize.
        auto maker = std::make_shared<FakeADS>();
        ADSManager::Initialize(maker, autoInterstitial, every);
        return maker;
    }
};

}  // namespace

TEST_F(ADSManagerTest, AutomaticInterstitialsWaitTheIntervalWhileDirectOnesDoNot) {
    auto maker = Init(30.0f);
    Advance(10);
    // The wait applies to the very first automatic interstitial as well: 10 seconds are fewer than
    // 30.
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("level_start"));
    EXPECT_TRUE(ADSManager::ShowInterstitial("menu"));  // not held back, and does not restart the interval
    Advance(20);
    ASSERT_NEAR(Now(), 30.0, 1e-6);
    EXPECT_TRUE(ADSManager::AutoShowInterstitial("level_win"));  // at exactly the sum
    EXPECT_EQ(ADSManager::InterstitialPlacement(), "level_win");
    // The one shown at 30 starts a new wait until 60, so 59.75 is still too early and 60 is
    // accepted. Both 29.75 and 0.25 are exact as floats.
    Advance(29.75f);
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("level_lose"));
    Advance(0.25f);
    EXPECT_TRUE(ADSManager::AutoShowInterstitial("level_lose"));
    EXPECT_EQ(maker->calls, (std::vector<std::string>{"ShowInterstitial menu", "ShowInterstitial level_win",
                                                      "ShowInterstitial level_lose"}));
    // The placement name stays set while the advert is open and is cleared when the maker reports
    // the close.
    maker->closeInterstitial();
    EXPECT_EQ(ADSManager::InterstitialPlacement(), "");
}

TEST_F(ADSManagerTest, AnAutomaticAttemptWithNothingReadyKeepsTheIntervalWhereItWas) {
    auto maker = Init(30.0f);
    Advance(30);
    maker->interstitialReady = false;
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("level_start"));
    // This makes the time 31. Had the failed attempt at 30 restarted the wait, nothing could be
    // shown before 60.
    Advance(1);
    maker->interstitialReady = true;
    EXPECT_TRUE(ADSManager::AutoShowInterstitial("level_start"));  // at once: the interval was not restarted
}

TEST_F(ADSManagerTest, AnIntervalOfZeroOrLessTurnsAutomaticInterstitialsOff) {
    for (float every : {0.0f, -5.0f}) {
        // Initialize throws on a facade that is already set up, so each round begins with a
        // shutdown; the first round does it with nothing initialised by this test.
        apps::AppsIntegration::Shutdown();
        Init(every);
        // One second would satisfy an interval of 0 or -5 in a plain comparison, so the refusal
        // has to come from a rule of its own.
        Advance(1);
        EXPECT_FALSE(ADSManager::AutoShowInterstitial("level_start")) << every;
        EXPECT_TRUE(ADSManager::ShowInterstitial("menu")) << every;
    }
}

TEST_F(ADSManagerTest, EveryRequestNeedsAPlacementNameEvenBeforeInitialisation) {
    const std::optional<std::string> bad[] = {std::nullopt, std::string()};
    // The first round runs without a maker and the second with one. The name must be checked
    // before the facade's state, otherwise the first round would just get false.
    for (int initialised = 0; initialised < 2; ++initialised) {
        if (initialised) Init();
        for (const auto& name : bad) {
            // The unary plus turns each lambda into a plain function pointer, which gives the
            // three one common type for the loop.
            for (auto call : {+[](const std::optional<std::string>& n) { ADSManager::ShowInterstitial(n); },
                              +[](const std::optional<std::string>& n) { ADSManager::AutoShowInterstitial(n); },
                              +[](const std::optional<std::string>& n) { ADSManager::ShowRewardedVideo(n, {}); }}) {
                try {
                    call(name);
                    ADD_FAILURE() << "accepted a missing placement";
                } catch (const apps::exception::ArgumentEmptryOrNullException& e) {
                    EXPECT_STREQ(e.what(), "The argument is Emptry Or Null.");
                }
            }
        }
    }
}

TEST_F(ADSManagerTest, BeforeInitialisationEveryRequestIsRefused) {
    EXPECT_FALSE(ADSManager::isInited());
    EXPECT_FALSE(ADSManager::DisplayBanner());
    EXPECT_FALSE(ADSManager::ShowInterstitial("menu"));
    EXPECT_FALSE(ADSManager::AutoShowInterstitial("menu"));
    // The reward fails the test if it runs, since no video was shown.
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [] { FAIL(); }));
    EXPECT_FALSE(ADSManager::enableBanner());
    ADSManager::enableBanner(true);  // ignored
    EXPECT_FALSE(ADSManager::enableBanner());
    EXPECT_NO_THROW(ADSManager::HideBanner());
}

TEST_F(ADSManagerTest, ASecondMakerOrAMissingOneIsRefusedAndTheFirstStays) {
    // The refused null must leave the facade uninitialised, otherwise the Init below would throw.
    EXPECT_THROW(ADSManager::Initialize(nullptr, true, 30), platform::ArgumentNullException);
    EXPECT_FALSE(ADSManager::isInited());
    auto first = Init();
    try {
        ADSManager::Initialize(std::make_shared<FakeADS>(), true, 30);
        ADD_FAILURE() << "initialised twice";
    } catch (const apps::exception::ReinitializedException& e) {
        EXPECT_STREQ(e.what(), "The Object is already intialized.");
    }
    // The call arrives at the first maker, which shows that the failed second Initialize did not
    // replace it.
    ADSManager::DisplayBanner();
    EXPECT_EQ(first->calls, std::vector<std::string>{"DisplayBanner"});
}

TEST_F(ADSManagerTest, SwitchingBannersOffHidesTheBannerAndSwitchingThemOnShowsNothing) {
    auto maker = Init();
    EXPECT_TRUE(ADSManager::DisplayBanner());
    ADSManager::enableBanner(false);
    ADSManager::enableBanner(false);  // no change: nothing asked
    EXPECT_FALSE(ADSManager::DisplayBanner());
    ADSManager::enableBanner(true);
    // The list is checked before the next DisplayBanner, so it proves that switching on asked the
    // maker for nothing and that the repeated switch off hid the banner only once.
    EXPECT_EQ(maker->calls, (std::vector<std::string>{"DisplayBanner", "HideBanner"}));
    EXPECT_TRUE(ADSManager::DisplayBanner());
}

TEST_F(ADSManagerTest, TheRewardComesOnlyForAVideoWatchedToTheEnd) {
    auto maker = Init();
    int rewards = 0;
    ASSERT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    EXPECT_EQ(maker->closeVideo, nullptr);  // the facade hands no close callback
    EXPECT_EQ(ADSManager::RewardVideoPlacement(), "shop");
    // Completion runs the reward and clears the placement name, with no close callback involved.
    maker->completeVideo();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ADSManager::RewardVideoPlacement(), "");

    maker->rewardedReady = false;
    // The step of 10 tells the two rewards apart: 2 at the end means the earlier one ran again,
    // while 11 would mean that the refused request had replaced it.
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [&] { rewards += 10; }));
    maker->completeVideo();  // the stored reward of the last shown video stays
    EXPECT_EQ(rewards, 2);
}
