/*
 * Imitates an ad network with windows placed on scene objects. Construction records which ad kinds
 * are on, creates the three windows and marks the enabled kinds as loaded. Showing an interstitial
 * or rewarded video stores the caller's callbacks, opens the window and uses up the loaded flag;
 * the window's buttons then hide it, run a stored callback and load the next ad. The banner stays
 * outside this cycle: showing it does not use up its load, and its window can be destroyed and
 * created again.
 */
#include "apps/ADSSimulator.h"

#include "apps/AppsLog.h"
#include "apps/adsview/GUIBox.h"
#include "apps/adsview/GUIButton.h"
#include "apps/exception/ArgumentEmptryOrNullException.h"
#include "platform/core/Runtime.h"

namespace apps {

using adsview::GUIBox;
using adsview::GUIButton;
using adsview::Window;
using platform::GuiRect;

namespace {
platform::Device& Screen() { return platform::Runtime::Current().GetDevice(); }
float W() { return static_cast<float>(Screen().ScreenWidth()); }
float H() { return static_cast<float>(Screen().ScreenHeight()); }

std::unique_ptr<Window> NewWindow(const char* name) {
    return std::make_unique<Window>(&platform::Runtime::Current().CreateObject(name));
}
}  // namespace

// A screen 540 pixels wide gives 0.5, so a 100-pixel button becomes 50 wide. Width and height
// scale separately, so shapes stretch on screens that are not 9:16.
float ADSSimulator::widthScaling() {
    static const float s = W() / 1080.0f;
    return s;
}
float ADSSimulator::heightScaling() {
    static const float s = H() / 1920.0f;
    return s;
}

ADSSimulator::ADSSimulator(const std::string* key, bool useBanner, bool useInterstitial, bool useRewardsVideo) {
    if (!key || key->empty()) throw exception::ArgumentEmptryOrNullException("The argument is Emptry Or Null.");
    // The switches must be set before Intialize, because its Load calls read them. An interstitial
    // or rewarded video that is off still gets its window but stays unloaded.
    _useBanner = useBanner;
    _useInterstitial = useInterstitial;
    _useRewardsVideo = useRewardsVideo;
    Intialize(*key);
}

ADSSimulator::~ADSSimulator() {
    for (auto* w : {&_bannerWindow, &_interstitialWindow, &_rewardsVideoWindow}) {
        if (!*w) continue;
        // The scene objects were created by the runtime, so they are handed back to it; a null
        // object leaves nothing to hide or destroy.
        if (platform::SceneObject* o = (*w)->windowObject()) {
            o->SetActive(false);
            o->GetRuntime().Destroy(o);
        }
    }
}

std::function<void()> ADSSimulator::Guarded(void (ADSSimulator::*action)()) {
    // The action holds a plain this pointer, and the weak pointer expires together with the
    // simulator's members. A shared copy would keep the token alive and defeat the check.
    std::weak_ptr<int> alive = _alive;
    return [this, alive, action] {
        if (!alive.expired()) (this->*action)();
    };
}

void ADSSimulator::Intialize(const std::string& key) {
    WriteLog("The ADS is intialized with key: " + key);
    CreateBanner();
    if (!_interstitialWindow) CreateInterstitial();
    if (!_rewardsVideoWindow) CreateRewardedVideo();
    LoadBanner();
    LoadInterstitial();
    LoadRewardedVideo();
}

void ADSSimulator::CreateBanner() {
    if (_bannerWindow) return;
    const float hs = heightScaling();
    _bannerWindow = NewWindow("Banner");
    // On a 1080 x 2400 screen hs is 1.25, so the strip is 100 pixels high and starts at 2300,
    // flush with the bottom edge.
    _bannerWindow->windowObject()->AddComponent<GUIBox>().Initialize("Banner", GuiRect{0, H() - 80 * hs, W(), 80 * hs});
}

void ADSSimulator::CreateInterstitial() {
    const float ws = widthScaling(), hs = heightScaling();
    _interstitialWindow = NewWindow("Interstitial");
    platform::SceneObject& o = *_interstitialWindow->windowObject();
    o.AddComponent<GUIBox>().Initialize({}, GuiRect{0, 0, W(), H()});
    o.AddComponent<GUIButton>().Initialize("X", GuiRect{W() - 120 * ws, 20 * hs, 100 * ws, 100 * hs},
                                           Guarded(&ADSSimulator::CloseInterstitial));
}

void ADSSimulator::CreateRewardedVideo() {
    const float ws = widthScaling(), hs = heightScaling();
    _rewardsVideoWindow = NewWindow("RewardsVideo");
    platform::SceneObject& o = *_rewardsVideoWindow->windowObject();
    o.AddComponent<GUIBox>().Initialize({}, GuiRect{0, 0, W(), H()});
    o.AddComponent<GUIButton>().Initialize("X", GuiRect{W() - 120 * ws, 20 * hs, 100 * ws, 100 * hs},
                                           Guarded(&ADSSimulator::CloseRewardedVideo));
    // At a width of 1080 the button below spans 465 to 715, clear of the "X", which spans 960 to
    // 1060.
    const float half = static_cast<float>(Screen().ScreenWidth() / 2);
    o.AddComponent<GUIButton>().Initialize("Completed", GuiRect{half - 75 * ws, 20 * hs, 250 * ws, 100 * hs},
                                           Guarded(&ADSSimulator::CompleteRewardedVideo));
}

void ADSSimulator::useBanner(bool value) {
    _useBanner = value;
    if (value) _bannerIsLoaded = true;
}
// Switching on marks the ad loaded directly, without LoadInterstitial's log line. Switching off
// keeps the loaded flag, which is why availability checks both.
void ADSSimulator::useInterstitial(bool value) {
    _useInterstitial = value;
    if (value) _interstitialIsLoaded = true;
}
void ADSSimulator::useRewardedVideo(bool value) {
    _useRewardsVideo = value;
    if (value) _rewardsVideoIsLoaded = true;
}

void ADSSimulator::LoadBanner() {
    if (!_useBanner) return;
    _bannerIsLoaded = true;
    WriteLog("The Banner ad is Loaded.");
}
void ADSSimulator::LoadInterstitial() {
    if (!_useInterstitial) return;
    _interstitialIsLoaded = true;
    WriteLog("The Interstitial ad is Loaded.");
}
void ADSSimulator::LoadRewardedVideo() {
    if (!_useRewardsVideo) return;
    _rewardsVideoIsLoaded = true;
    WriteLog("The RewardsVideo ad is Loaded.");
}

void ADSSimulator::DestroyBanner() {
    if (!_bannerWindow) return;
    if (platform::SceneObject* o = _bannerWindow->windowObject()) {
        o->SetActive(false);
        o->GetRuntime().Destroy(o);
    }
    // With no window, DisplayBanner and HideBanner do nothing until CreateBanner makes a new one;
    // the loaded flag is kept.
    _bannerWindow.reset();
}

void ADSSimulator::DisplayBanner() {
    if (_bannerWindow && _bannerIsLoaded) _bannerWindow->ShowWindow("");
}

void ADSSimulator::HideBanner() {
    if (_bannerWindow) _bannerWindow->HideWindow();
}

bool ADSSimulator::ShowInterstitial(const std::string& placementName, Callback onClosed) {
    if (!_useInterstitial || !_interstitialIsLoaded) return false;
    // Stored before the window opens, so it is in place when the button is pressed. A refused
    // request leaves the earlier callback untouched.
    _onClosedInterstitial = std::move(onClosed);
    _interstitialWindow->ShowWindow(placementName);
    _interstitialIsLoaded = false;
    return true;
}

bool ADSSimulator::ShowRewardedVideo(const std::string& placementName, Callback onCompleted, Callback onClosed) {
    if (!_useRewardsVideo || !_rewardsVideoIsLoaded) return false;
    _onCompletedRewardsVideo = std::move(onCompleted);
    _onClosedRewardsVideo = std::move(onClosed);
    _rewardsVideoWindow->ShowWindow(placementName);
    _rewardsVideoIsLoaded = false;
    return true;
}

void ADSSimulator::CloseInterstitial() {
    _interstitialWindow->HideWindow();
    // Runs before the reload, so a callback that directly asks for another interstitial is
    // refused: the loaded flag is still false.
    if (_onClosedInterstitial) _onClosedInterstitial();
    LoadInterstitial();
}

void ADSSimulator::CloseRewardedVideo() {
    _rewardsVideoWindow->HideWindow();
    if (_onClosedRewardsVideo) _onClosedRewardsVideo();
    LoadRewardedVideo();
}

// Runs the completed callback and not the closed one, so a press on either button reports a single
// outcome.
void ADSSimulator::CompleteRewardedVideo() {
    _rewardsVideoWindow->HideWindow();
    if (_onCompletedRewardsVideo) _onCompletedRewardsVideo();
    LoadRewardedVideo();
}

}  // namespace apps
