#pragma once

#include "platform/core/TypeRegistry.h"

namespace apps {

// Ad settings of the integration settings.
struct ADSInfo {
    bool useBanner = true;
    bool useInterstitial = true;
    // Seconds of game time between two automatic interstitials; 0 or less: none.
    float showInterstitialEvery = 30.0f;
    bool useRewardedVideo = true;

    static void Describe(platform::TypeBuilder<ADSInfo>& t) {
        t.Field("useBanner", &ADSInfo::useBanner);
        t.Field("useInterstitial", &ADSInfo::useInterstitial);
        t.Field("showInterstitialEvery", &ADSInfo::showInterstitialEvery);
        t.Field("useRewardedVideo", &ADSInfo::useRewardedVideo);
    }
};

}  // namespace apps
