#pragma once
// An ad maker that shows nothing: interstitials and rewarded videos are
// always available and count as shown the moment they are asked for, with
// a log line per step when isDebuging. It calls no callback back.

#include <string>

#include "apps/IADS.h"

namespace apps {

class ADSDebugger : public IADS {
public:
    ADSDebugger(const std::string& key, bool isDebuging);

    bool isDebuging = false;

    bool useBanner() const override { return _useBanner; }
    void useBanner(bool value) override { _useBanner = value; }
    bool useInterstitial() const override { return _useInterstitial; }
    void useInterstitial(bool value) override { _useInterstitial = value; }
    bool useRewardedVideo() const override { return _useRewardedVideo; }
    void useRewardedVideo(bool value) override { _useRewardedVideo = value; }

    void LoadBanner() { Write("The Banner ad is Loaded."); }
    void DisplayBanner() override { Write("The Banner ad is Displayed."); }
    void HideBanner() override { Write("The Banner ads is Hided."); }
    void CreateBanner() { Write("The Banner ad is Created."); }
    void DestroyBanner() override { Write("The Banner ad is Destroyed."); }
    void LoadInterstitial() override { Write("The Interstitial ad is Loaded."); }
    bool IsInterstitialAvailable() override { return true; }
    bool ShowInterstitial(const std::string& placementName, Callback onClose) override;
    void LoadRewardedVideo() override { Write("The RewardsVideo ad is Loaded."); }
    bool IsRewardedideoAvailable() override { return true; }
    bool ShowRewardedVideo(const std::string& placementName, Callback onCompleted, Callback onClose) override;

private:
    void Write(const std::string& line) const;

    bool _useBanner = false;
    bool _useInterstitial = false;
    bool _useRewardedVideo = false;
};

}  // namespace apps
