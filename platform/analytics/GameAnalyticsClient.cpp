/*
 * Turns the GameAnalytics enumerations into the lower-case text that call records use. The
 * overloads share one name, so the argument's type picks the table, and each returns a string
 * literal that the caller need not free or copy.
 */
#include "platform/analytics/GameAnalyticsClient.h"

namespace platform {

const char* Name(GameAnalyticsProgressionStatus v) {
    switch (v) {
        case GameAnalyticsProgressionStatus::Start: return "start";
        case GameAnalyticsProgressionStatus::Complete: return "complete";
        case GameAnalyticsProgressionStatus::Fail: return "fail";
        // Undefined and a number outside the enumeration, such as 9 from a cast, both end here, so
        // the result is never null.
        default: return "undefined";
    }
}
const char* Name(GameAnalyticsErrorSeverity v) {
    switch (v) {
        case GameAnalyticsErrorSeverity::Debug: return "debug";
        case GameAnalyticsErrorSeverity::Info: return "info";
        case GameAnalyticsErrorSeverity::Warning: return "warning";
        case GameAnalyticsErrorSeverity::Error: return "error";
        case GameAnalyticsErrorSeverity::Critical: return "critical";
        default: return "undefined";
    }
}
const char* Name(GameAnalyticsAdAction v) {
    switch (v) {
        case GameAnalyticsAdAction::Clicked: return "clicked";
        case GameAnalyticsAdAction::Show: return "show";
        // Names of two words are written with a space, so anything that searches the records must
        // look for "failed show" and not "FailedShow".
        case GameAnalyticsAdAction::FailedShow: return "failed show";
        case GameAnalyticsAdAction::RewardReceived: return "reward received";
        case GameAnalyticsAdAction::Request: return "request";
        default: return "undefined";
    }
}
const char* Name(GameAnalyticsAdType v) {
    switch (v) {
        case GameAnalyticsAdType::RewardedVideo: return "rewarded video";
        case GameAnalyticsAdType::Interstitial: return "interstitial";
        // A new ad type compiles without a case of its own and is then recorded as "undefined", so
        // add it here as well.
        default: return "undefined";
    }
}

}  // namespace platform
