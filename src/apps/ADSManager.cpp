/*
 * Puts one shared ad maker behind static calls that are refused or do nothing until Initialize has
 * supplied it. A show request checks the placement name, asks the maker whether an ad is
 * available, records the placement and passes the maker a static method to call back.
 * AutoShowInterstitial adds a game-time interval on top of ShowInterstitial. Shutdown drops the
 * maker and the recorded state, after which Initialize may be called again.
 */
#include "apps/ADSManager.h"

#include "apps/exception/ArgumentEmptryOrNullException.h"
#include "apps/exception/ReinitializedException.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace apps {

void ADSManager::Initialize(std::shared_ptr<IADS> adsMaker, bool autoInterstitial, float showInterstitialEvery) {
    // Both checks come before any change, so a refused call leaves the current setup as it was.
    if (s_isInited) throw exception::ReinitializedException("The Object is already intialized.");
    if (!adsMaker) throw platform::ArgumentNullException("adsMaker");
    s_AllowAutoInterstitial = autoInterstitial && showInterstitialEvery > 0.0f;
    s_isInited = true;
    s_ADSMaker = std::move(adsMaker);
    // Counting starts now, so the first automatic interstitial also waits a full interval.
    s_LastTimerAds = GameTime();
    s_ShowInterstitialEvery = showInterstitialEvery;
}

float ADSManager::GameTime() {
    platform::Runtime* rt = platform::Runtime::CurrentOrNull();
    // Without a current runtime the clock reads 0.
    return rt ? static_cast<float>(rt->GetTime().GameTime()) : 0.0f;
}

void ADSManager::CheckPlacement(const std::optional<std::string>& placementName) {
    if (!placementName || placementName->empty())
        throw exception::ArgumentEmptryOrNullException("The argument is Emptry Or Null.");
}

bool ADSManager::enableInterstitial() { return s_isInited && s_ADSMaker->useInterstitial(); }
void ADSManager::enableInterstitial(bool value) {
    if (s_isInited) s_ADSMaker->useInterstitial(value);
}
bool ADSManager::enableBanner() { return s_isInited && s_ADSMaker->useBanner(); }
void ADSManager::enableBanner(bool value) {
    // Setting the same value again does nothing. Switching off also hides the banner, but
    // switching on does not display it; that takes a DisplayBanner call.
    if (!s_isInited || s_ADSMaker->useBanner() == value) return;
    if (!value) s_ADSMaker->HideBanner();
    s_ADSMaker->useBanner(value);
}
bool ADSManager::enableRewardedVideo() { return s_isInited && s_ADSMaker->useRewardedVideo(); }
void ADSManager::enableRewardedVideo(bool value) {
    if (s_isInited) s_ADSMaker->useRewardedVideo(value);
}

bool ADSManager::AllowShowInterstitial() { return s_isInited && s_ADSMaker->IsInterstitialAvailable(); }

bool ADSManager::ShowInterstitial(const std::optional<std::string>& placementName) {
    CheckPlacement(placementName);
    if (!AllowShowInterstitial()) return false;
    // Recorded before the maker is called, because a maker that reports closing during the call
    // would otherwise clear the name too early.
    s_InterstitialPlacement = *placementName;
    s_ADSMaker->ShowInterstitial(*placementName, &ADSManager::InterstitialAdClosed);
    return true;
}

bool ADSManager::AutoShowInterstitial(const std::optional<std::string>& placementName) {
    // Checked before the switch and the timer, so a missing name throws even when no ad is due.
    CheckPlacement(placementName);
    if (!s_AllowAutoInterstitial) return false;
    const float now = GameTime();
    // With the last ad at 100 and an interval of 30, calls before 130 are refused and the one at
    // 130 tries to show.
    if (now < s_LastTimerAds + s_ShowInterstitialEvery) return false;
    // Nothing shown: the next attempt may show one at once.
    if (!ShowInterstitial(placementName)) return false;
    s_LastTimerAds = now;
    return true;
}

void ADSManager::InterstitialAdClosed() { s_InterstitialPlacement.clear(); }

bool ADSManager::AllowShowBanner() { return s_isInited && s_ADSMaker->useBanner(); }

bool ADSManager::DisplayBanner() {
    if (!AllowShowBanner()) return false;
    s_ADSMaker->DisplayBanner();
    return true;
}

void ADSManager::HideBanner() {
    if (s_isInited) s_ADSMaker->HideBanner();
}

bool ADSManager::AllowShowRewardedVideo() { return s_isInited && s_ADSMaker->useRewardedVideo(); }

bool ADSManager::ShowRewardedVideo(const std::optional<std::string>& placementName, Callback onRewarded) {
    CheckPlacement(placementName);
    if (!s_isInited || !s_ADSMaker->IsRewardedideoAvailable()) return false;
    // The reward must be in place before the maker is asked, since completion may be reported
    // during the call.
    s_OnCompletedReward = std::move(onRewarded);
    s_RewardVideoPlacement = *placementName;
    s_ADSMaker->ShowRewardedVideo(*placementName, &ADSManager::OnRewardedVideoAdCompleted, nullptr);
    return true;
}

void ADSManager::OnRewardedVideoAdCompleted() {
    // Cleared before the reward runs, so that the placement of a video started by the reward is
    // not wiped.
    s_RewardVideoPlacement.clear();
    // Kept after the call: the next ShowRewardedVideo replaces it.
    if (s_OnCompletedReward) {
        Callback reward = s_OnCompletedReward;  // the reward may show the next video
        reward();
    }
}

void ADSManager::Shutdown() {
    s_isInited = false;
    s_AllowAutoInterstitial = false;
    s_LastTimerAds = 0.0f;
    s_ShowInterstitialEvery = 45.0f;
    s_InterstitialPlacement.clear();
    s_RewardVideoPlacement.clear();
    // A completion reported after this point finds no reward to run.
    s_OnCompletedReward = nullptr;
    s_ADSMaker.reset();
}

}  // namespace apps
