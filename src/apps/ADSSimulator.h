#pragma once
// Stands in for an ad network during development: ads are loaded at once; a
// banner strip and full-screen interstitial and rewarded-video windows are
// drawn with the immediate-mode GUI; the tester closes an ad with "X" or
// declares a rewarded video watched with "Completed". Layout is given in
// reference pixels of a 1080 x 1920 portrait screen, scaled to the real one.

#include <memory>
#include <string>

#include "apps/IADS.h"
#include "apps/adsview/Window.h"

namespace apps {

class ADSSimulator : public IADS {
public:
    // An absent or empty key raises ArgumentEmptryOrNullException.
    ADSSimulator(const std::string* key, bool useBanner, bool useInterstitial, bool useRewardsVideo);
    ADSSimulator(const std::string& key, bool useBanner, bool useInterstitial, bool useRewardsVideo)
        : ADSSimulator(&key, useBanner, useInterstitial, useRewardsVideo) {}
    // Hides and destroys the windows it made.
    ~ADSSimulator() override;
    ADSSimulator(const ADSSimulator&) = delete;
    ADSSimulator& operator=(const ADSSimulator&) = delete;

    // Screen width / 1080 and height / 1920, fixed when first computed.
    static float widthScaling();
    static float heightScaling();

    bool useBanner() const override { return _useBanner; }
    void useBanner(bool value) override;
    bool useInterstitial() const override { return _useInterstitial; }
    void useInterstitial(bool value) override;
    bool useRewardedVideo() const override { return _useRewardsVideo; }
    void useRewardedVideo(bool value) override;

    void LoadBanner();
    void CreateBanner();
    void DestroyBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    void LoadRewardedVideo() override;
    bool IsInterstitialAvailable() override { return _useInterstitial && interstitialIsLoaded(); }
    bool IsRewardedideoAvailable() override { return _useRewardsVideo && rewardsVideoIsLoaded(); }
    bool ShowInterstitial(const std::string& placementName, Callback onClosed) override;
    bool ShowRewardedVideo(const std::string& placementName, Callback onCompleted, Callback onClosed) override;

    bool bannerIsLoaded() const { return _bannerIsLoaded; }
    bool interstitialIsLoaded() const { return _interstitialIsLoaded; }
    bool rewardsVideoIsLoaded() const { return _rewardsVideoIsLoaded; }
    bool bannerIsDisplaying() const { return _bannerWindow && _bannerWindow->isEnable(); }
    bool interstitialIsDisplaying() const { return _interstitialWindow && _interstitialWindow->isEnable(); }
    bool rewardsVideoIsDisplaying() const { return _rewardsVideoWindow && _rewardsVideoWindow->isEnable(); }

    // The buttons' actions.
    void CloseInterstitial();
    void CloseRewardedVideo();
    void CompleteRewardedVideo();

private:
    void Intialize(const std::string& key);
    void CreateInterstitial();
    void CreateRewardedVideo();
    // A button action that does nothing once this simulator is gone.
    std::function<void()> Guarded(void (ADSSimulator::*action)());

    Callback _onCompletedRewardsVideo;
    Callback _onClosedRewardsVideo;
    Callback _onClosedInterstitial;
    bool _useBanner = false;
    bool _useInterstitial = false;
    bool _useRewardsVideo = false;
    bool _bannerIsLoaded = false;
    bool _interstitialIsLoaded = false;
    bool _rewardsVideoIsLoaded = false;
    std::unique_ptr<adsview::Window> _bannerWindow;
    std::unique_ptr<adsview::Window> _interstitialWindow;
    std::unique_ptr<adsview::Window> _rewardsVideoWindow;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace apps
