/*
 * Drives the simulated ads provider inside a headless runtime and checks what a player would see
 * and what the game gets back. A test builds a simulator, finds the scene objects it made by name,
 * reads their GUI rectangles or clicks at screen positions, then checks the display state, the
 * callbacks and the log lines. The windows draw and take clicks only while frames are stepped, so
 * a step comes between showing an ad and clicking it. The silent and talking debugger and the
 * shared GUI styles are covered here too.
 */
#include "apps/ADSSimulator.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppsFixture.h"
#include "apps/ADSDebugger.h"
#include "apps/adsview/GUIBox.h"
#include "apps/adsview/GUIButton.h"
#include "apps/exception/ArgumentEmptryOrNullException.h"

using apps::ADSManager;
using apps::ADSSimulator;

namespace {

class ADSSimulatorTest : public appstest::AppsTest {
protected:
    std::shared_ptr<ADSSimulator> Make(bool banner = true, bool interstitial = true, bool rewarded = true) {
        return std::make_shared<ADSSimulator>("####### Simulator ######", banner, interstitial, rewarded);
    }
    // Throws instead of returning null, so a missing window fails the test with its name. If
    // several objects share the name, the last one visited wins.
    platform::SceneObject& Window(const char* name) {
        platform::SceneObject* o = nullptr;
        // The true argument has to bring in inactive objects as well: one test looks the banner up
        // again after hiding it.
        runtime->ForEachLoadedObject([&](platform::SceneObject& s) {
            if (s.Name() == name) o = &s;
        }, true);
        if (!o) throw std::runtime_error(std::string("no window ") + name);
        return *o;
    }
    // Keeps the order in which the components are found, and callers index by it: for the rewarded
    // video, 0 is the "X" and 1 is "Completed".
    template <class V>
    std::vector<platform::GuiRect> Rects(const char* window) {
        std::vector<platform::GuiRect> out;
        for (V* v : Window(window).FindComponents<V>()) out.push_back(v->Rect());
        return out;
    }
};

void ExpectRect(const platform::GuiRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

}  // namespace

// Sizes scale by screen height over 1920, here 960 / 1920 = 0.5. The "X" ends 10 pixels from the
// right edge (480 + 50 + 10 = 540) and the banner touches the bottom (920 + 40 = 960). "Completed"
// starts at 270 - 37.5 = 232.5 and is (75 + 175) x 0.5 = 125 wide.
TEST_F(ADSSimulatorTest, OnA540By960ScreenTheBannerIsA40PixelStripAtTheBottomAndTheXButtons50Pixels) {
    auto sim = Make();
    ExpectRect(Rects<apps::adsview::GUIBox>("Banner").at(0), 0, 920, 540, 40);
    ExpectRect(Rects<apps::adsview::GUIButton>("Interstitial").at(0), 480, 10, 50, 50);
    const auto video = Rects<apps::adsview::GUIButton>("RewardsVideo");
    ASSERT_EQ(video.size(), 2u);
    ExpectRect(video[0], 480, 10, 50, 50);
    ExpectRect(video[1], 232.5f, 10, 125, 50);  // "Completed": 75 reference pixels left of centre to 175 right
    EXPECT_EQ(std::vector<std::string>(infos.end() - 4, infos.end()),
              (std::vector<std::string>{"The ADS is intialized with key: ####### Simulator ######",
                                        "The Banner ad is Loaded.", "The Interstitial ad is Loaded.",
                                        "The RewardsVideo ad is Loaded."}));
}

// The key has to be checked before any window is created; otherwise the object count would grow
// although the constructor threw.
TEST_F(ADSSimulatorTest, WithoutAKeyNoSimulatorAndNoWindowIsMade) {
    const size_t objects = runtime->ObjectCount();
    EXPECT_THROW(ADSSimulator("", true, true, true), apps::exception::ArgumentEmptryOrNullException);
    EXPECT_THROW(ADSSimulator(nullptr, true, true, true), apps::exception::ArgumentEmptryOrNullException);
    EXPECT_EQ(runtime->ObjectCount(), objects);
}

TEST_F(ADSSimulatorTest, SwitchingAKindOnMakesItAvailableAtOnce) {
    auto sim = Make(true, true, false);
    EXPECT_FALSE(sim->IsRewardedideoAvailable());
    sim->useRewardedVideo(true);
    EXPECT_TRUE(sim->IsRewardedideoAvailable());
}

// The refused second call must not replace the stored callback. Its += 10 makes that visible:
// closed would end at 10 or 11 instead of 1.
TEST_F(ADSSimulatorTest, AnInterstitialOnScreenCannotBeShownAgainUntilItsXIsClicked) {
    auto sim = Make();
    int closed = 0;
    ASSERT_TRUE(sim->ShowInterstitial("level_win", [&] { ++closed; }));
    EXPECT_FALSE(sim->ShowInterstitial("level_win", [&] { closed += 10; }));
    EXPECT_TRUE(sim->interstitialIsDisplaying());
    Step();
    // The "X" covers x 480 to 530 and y 10 to 60, so this point lies inside it.
    Click(500, 30);
    EXPECT_FALSE(sim->interstitialIsDisplaying());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(sim->IsInterstitialAvailable());
}

TEST_F(ADSSimulatorTest, ARewardedVideoClosedWithXGrantsNothingAndOneWatchedGrantsTheReward) {
    ADSManager::Initialize(Make(), true, 30);
    int rewards = 0;
    ASSERT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));
    EXPECT_FALSE(ADSManager::ShowRewardedVideo("shop", [&] { rewards += 10; }));  // still on screen
    Step();
    Click(500, 30);  // "X"
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(ADSManager::RewardVideoPlacement(), "shop");  // left set until a completed video

    ASSERT_TRUE(ADSManager::ShowRewardedVideo("shop", [&] { ++rewards; }));  // available again at once
    Step();
    // Inside "Completed", which spans x 232.5 to 357.5, and well clear of the "X".
    Click(300, 30);  // "Completed"
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ADSManager::RewardVideoPlacement(), "");
}

TEST_F(ADSSimulatorTest, TheWindowsOutliveSceneLoadsAndTheBannerStaysShown) {
    auto sim = Make();
    sim->DisplayBanner();
    runtime->LoadSceneFromJson("Main", R"({"objects":[]})");
    Step();
    EXPECT_TRUE(sim->bannerIsDisplaying());
    EXPECT_TRUE(Window("Banner").IsActiveInTree());
    sim->HideBanner();
    EXPECT_FALSE(Window("Banner").IsActiveInTree());
    sim->DestroyBanner();
    EXPECT_NO_THROW(sim->DisplayBanner());  // no banner window: nothing to show
    EXPECT_FALSE(sim->bannerIsDisplaying());
}

// All three switches are off, yet each show call succeeds. The silent debugger adds no log line,
// so everything after the saved position comes from the talking one: one line from its
// constructor, two from the video and one from hiding the banner.
TEST_F(ADSSimulatorTest, TheSilentDebuggerShowsEverythingAtOnceAndCallsNothingBack) {
    const size_t before = infos.size();
    apps::ADSDebugger debugger("####### Debuger ######", false);
    EXPECT_FALSE(debugger.useBanner() || debugger.useInterstitial() || debugger.useRewardedVideo());
    bool called = false;
    EXPECT_TRUE(debugger.IsInterstitialAvailable());
    EXPECT_TRUE(debugger.ShowInterstitial("menu", [&] { called = true; }));
    EXPECT_TRUE(debugger.ShowRewardedVideo("shop", [&] { called = true; }, [&] { called = true; }));
    debugger.DisplayBanner();
    EXPECT_FALSE(called);
    EXPECT_EQ(infos.size(), before);

    apps::ADSDebugger talking("####### Debuger ######", true);
    talking.ShowRewardedVideo("shop", {}, {});
    talking.HideBanner();
    EXPECT_EQ(std::vector<std::string>(infos.begin() + static_cast<long>(before), infos.end()),
              (std::vector<std::string>{"The ADS is intialized with key: ####### Debuger ######",
                                        "Show RewardsVideo ad.", "RewardsVideo ad is completed.",
                                        "The Banner ads is Hided."}));
}

// The sizes are written during a frame that has a shown window, not when the simulator is built,
// hence the step on both sides of DisplayBanner.
TEST_F(ADSSimulatorTest, AShownWindowSetsTheSharedFontSizesTo35ReferencePixels) {
    auto sim = Make();
    Step();
    EXPECT_EQ(platform::ScreenGui::Styles().button.fontSize, 0);  // nothing shown: untouched
    sim->DisplayBanner();
    Step();
    const auto& styles = platform::ScreenGui::Styles();
    // 35 x 960 / 1920 = 17.5, truncated.
    EXPECT_EQ(styles.button.fontSize, 17);
    EXPECT_EQ(styles.box.fontSize, 17);
    EXPECT_EQ(styles.label.fontSize, 17);
}

TEST_F(ADSSimulatorTest, AWindowNeedsAnObject) {
    try {
        apps::adsview::Window window(nullptr);
        // Without this line the test would pass when nothing is thrown.
        ADD_FAILURE() << "a window without an object";
    } catch (const platform::ArgumentNullException& e) {
        EXPECT_STREQ(e.what(), "windowObject has a null value!...");
    }
}
