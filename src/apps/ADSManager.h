#pragma once
// The one door through which the game asks for ads: a static facade over one
// ad maker. It keeps the least interval between automatic interstitials,
// checks placement names, remembers the placement on screen and delivers
// the reward only for a rewarded video watched to the end. Until Initialize
// every request is refused.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/IADS.h"

namespace apps {

class ADSManager {
public:
    using Callback = std::function<void()>;

    // Throws ReinitializedException when already initialised, and the
    // null-argument error without a maker.
    static void Initialize(std::shared_ptr<IADS> adsMaker, bool autoInterstitial, float showInterstitialEvery);
    static bool isInited() { return s_isInited; }

    static bool enableInterstitial();
    static void enableInterstitial(bool value);
    static bool enableBanner();
    // Switching banners off hides the banner first.
    static void enableBanner(bool value);
    static bool enableRewardedVideo();
    static void enableRewardedVideo(bool value);

    static bool AllowShowInterstitial();
    // Placement names: absent (nullopt) or empty raise ArgumentEmptryOrNullException.
    static bool ShowInterstitial(const std::optional<std::string>& placementName);
    // Only when automatic interstitials are on and the interval has passed.
    static bool AutoShowInterstitial(const std::optional<std::string>& placementName);
    static bool AllowShowBanner();
    static bool DisplayBanner();
    static void HideBanner();
    static bool AllowShowRewardedVideo();
    static bool ShowRewardedVideo(const std::optional<std::string>& placementName, Callback onRewarded);

    // The callbacks handed to the maker.
    static void InterstitialAdClosed();
    static void OnRewardedVideoAdCompleted();

    // Placements on screen ("" when none); for diagnostics.
    static const std::string& InterstitialPlacement() { return s_InterstitialPlacement; }
    static const std::string& RewardVideoPlacement() { return s_RewardVideoPlacement; }

    // Back to uninitialised: the run that owned the maker has ended.
    static void Shutdown();

private:
    static void CheckPlacement(const std::optional<std::string>& placementName);
    static float GameTime();

    static inline bool s_isInited = false;
    static inline bool s_AllowAutoInterstitial = false;
    static inline float s_LastTimerAds = 0.0f;          // seconds of game time
    static inline float s_ShowInterstitialEvery = 45.0f;  // seconds
    static inline std::string s_InterstitialPlacement;
    static inline std::string s_RewardVideoPlacement;
    static inline Callback s_OnCompletedReward;
    static inline std::shared_ptr<IADS> s_ADSMaker;
};

}  // namespace apps
