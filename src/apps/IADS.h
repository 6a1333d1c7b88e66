#pragma once

#include <functional>
#include <string>

namespace apps {

// An ad maker behind the ads facade. Callbacks are parameterless; an empty
// one is simply not called.
class IADS {
public:
    using Callback = std::function<void()>;
    virtual ~IADS() = default;

    virtual bool useBanner() const = 0;
    virtual void useBanner(bool value) = 0;
    virtual bool useInterstitial() const = 0;
    virtual void useInterstitial(bool value) = 0;
    virtual bool useRewardedVideo() const = 0;
    virtual void useRewardedVideo(bool value) = 0;
    virtual void DestroyBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardedideoAvailable() = 0;
    // onClose: when the interstitial closes.
    virtual bool ShowInterstitial(const std::string& placementName, Callback onClose) = 0;
    // onCompleted: watched to the end; onClose: closed before that.
    virtual bool ShowRewardedVideo(const std::string& placementName, Callback onCompleted, Callback onClose) = 0;
};

}  // namespace apps
