/*
 * Translates the logger's events into calls on the GameAnalytics client, which is fetched again
 * for each call. Level progress goes out as two events, a progression event and a design event,
 * through one shared helper. Severities, ad types and ad results pass through converters first: an
 * unknown severity or type becomes Undefined, while an ad result without an action stops the
 * event.
 */
#include "apps/analytics/GameAnalyticsEvents.h"

#include <optional>

#include "platform/analytics/AnalyticsClients.h"
#include "platform/core/Runtime.h"

namespace apps::analytics {

using platform::GameAnalyticsAdAction;
using platform::GameAnalyticsProgressionStatus;

namespace {
// Nothing keeps this reference, so a call goes to the client of whichever runtime is current. The
// runtime and its AnalyticsClients subsystem must already exist when a GameAnalyticsEvents is
// constructed, because the constructor calls this too.
platform::IGameAnalyticsClient& Client() {
    return *platform::Runtime::Current().GetSubsystem<platform::AnalyticsClients>().GameAnalytics();
}

// Custom fields stay with their event, not merged into the global ones.
constexpr bool kMergeFields = false;

// The two events are keyed differently: the progression event by playerLevel, the design event by
// levelName. With designStep "Fail" and levelName "Forest" the design event is
// "LevelDesign:Fail:Level_Forest". Only the design event carries the fields of info.
void Progress(GameAnalyticsProgressionStatus status, const char* designStep, const ProgressStartInfo& info) {
    Client().NewProgressionEvent(status, "Level_" + std::to_string(info.playerLevel));
    Client().NewDesignEvent(std::string("LevelDesign:") + designStep + ":Level_" + info.levelName, info.ToDictionary(),
                            kMergeFields);
}

// An empty result means that nothing is to be sent. An ad that was not available counts as
// Request, so FailedShow stays reserved for the fail result.
std::optional<GameAnalyticsAdAction> ActionFor(EventADSResult result) {
    switch (result) {
        case EventADSResult::not_available: return GameAnalyticsAdAction::Request;
        case EventADSResult::start: return GameAnalyticsAdAction::Show;
        case EventADSResult::clicked: return GameAnalyticsAdAction::Clicked;
        case EventADSResult::fail: return GameAnalyticsAdAction::FailedShow;
        case EventADSResult::watched: return GameAnalyticsAdAction::RewardReceived;
        default: return std::nullopt;  // success, cancel and unknown results
    }
}
}  // namespace

GameAnalyticsEvents::GameAnalyticsEvents() { Client().Initialize(); }

void GameAnalyticsEvents::CustomEvent(const std::string& eventName) { Client().NewDesignEvent(eventName); }

void GameAnalyticsEvents::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) {
    Client().NewDesignEvent(eventName, dictionary, kMergeFields);
}

// The colon separates the levels of a GameAnalytics design event id, so the states of one session
// name are grouped under it.
void GameAnalyticsEvents::SessionEvent(const std::string& sessionName, SessionStatue statue) {
    Client().NewDesignEvent(sessionName + ":" + Name(statue));
}

void GameAnalyticsEvents::ProgressStartedEvent(const ProgressStartInfo& info) {
    Progress(GameAnalyticsProgressionStatus::Start, "Start", info);
}
void GameAnalyticsEvents::ProgressFailedEvent(const ProgressFailedInfo& info) {
    Progress(GameAnalyticsProgressionStatus::Fail, "Fail", info);
}
void GameAnalyticsEvents::ProgressCompletedEvent(const ProgressCompletedInfo& info) {
    Progress(GameAnalyticsProgressionStatus::Complete, "Complete", info);
}

void GameAnalyticsEvents::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    Client().NewErrorEvent(ConvertToGAErrorSeverity(severity), message);
}

// The price travels as a custom field beside the currency, whereas the overload below passes it as
// the value of the event itself.
void GameAnalyticsEvents::IAPEvent(InAppInfo info) {
    Client().NewDesignEvent("IAPEvent",
                            platform::AnalyticsParameters{{"inappID", info.InAppID},
                                                          {"currency", info.Currency},
                                                          {"price", info.Price},
                                                          {"inapp_type", info.InAppType}},
                            kMergeFields);
}

void GameAnalyticsEvents::IAPEvent(const std::string& productIAPID, float price) {
    Client().NewDesignEvent("IAP:" + productIAPID, price);
}

// The event name is ignored; the result alone decides whether something is sent. A clicked
// interstitial goes out as Clicked with Interstitial, a cancelled one not at all.
void GameAnalyticsEvents::AdEvent(EventADSName, AdType adType, const std::string& placement, EventADSResult result) {
    if (auto action = ActionFor(result)) Client().NewAdEvent(*action, ConvertToGAAdType(adType), "standard", placement);
}

// The switch has no default, so compilers that check enum switches can point out a newly added ad
// type; until it has a case, it is reported as Undefined.
platform::GameAnalyticsAdType GameAnalyticsEvents::ConvertToGAAdType(AdType adType) {
    switch (adType) {
        case AdType::rewarded: return platform::GameAnalyticsAdType::RewardedVideo;
        case AdType::interstitial: return platform::GameAnalyticsAdType::Interstitial;
    }
    return platform::GameAnalyticsAdType::Undefined;
}

// The range is tested before the cast so that no number outside the shared block reaches the
// client: 5 is passed on as 5, while 0 and 6 become Undefined. Renumbering either enum would break
// this shortcut.
platform::GameAnalyticsErrorSeverity GameAnalyticsEvents::ConvertToGAErrorSeverity(ErrorSeverity severity) {
    const auto v = static_cast<int32_t>(severity);
    // Debug..Critical have the same numbers on both sides.
    if (v >= 1 && v <= 5) return static_cast<platform::GameAnalyticsErrorSeverity>(v);
    return platform::GameAnalyticsErrorSeverity::Undefined;
}

}  // namespace apps::analytics
