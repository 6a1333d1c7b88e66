/*
 * Answers each request to show an ad with log lines and true, ignoring the placement name.
 * isDebuging is set before the constructor body runs, so the constructor's own line obeys it too.
 */
#include "apps/ADSDebugger.h"

#include "apps/AppsLog.h"

namespace apps {

ADSDebugger::ADSDebugger(const std::string& key, bool debuging) : isDebuging(debuging) {
    Write("The ADS is intialized with key: " + key);
}

void ADSDebugger::Write(const std::string& line) const {
    if (isDebuging) WriteLog(line);
}

bool ADSDebugger::ShowInterstitial(const std::string&, Callback) {
    Write("Show Interstitial ad.");
    return true;
}

bool ADSDebugger::ShowRewardedVideo(const std::string&, Callback, Callback) {
    Write("Show RewardsVideo ad.");
    Write("RewardsVideo ad is completed.");
    return true;
}

}  // namespace apps
