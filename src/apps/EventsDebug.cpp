/*
 * Turns each analytics event into one text and passes it to WriteLog. Enum values are written
 * through the Name functions, and event and session names have their colons replaced by slashes
 * first. It keeps no state, so calls do not depend on each other.
 */
#include "apps/EventsDebug.h"

#include <algorithm>
#include <charconv>

#include "apps/AppsLog.h"

namespace apps {

namespace {
// Takes its own copy, so the caller's name is unchanged: "level:1:start" becomes "level/1/start".
std::string Slashed(std::string name) {
    std::replace(name.begin(), name.end(), ':', '/');
    return name;
}
// Shortest decimal text that reads back as the same double.
std::string Decimal(double v) {
    // The shortest form of a double needs about 24 characters at most, so the buffer cannot run
    // out. The text is not null-terminated, hence the end pointer. The value 4.99 gives "4.99",
    // where std::to_string would give "4.990000".
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

EventsDebug::EventsDebug() { WriteLog("Events is initialized"); }

void EventsDebug::CustomEvent(const std::string& eventName) {
    WriteLog("Design-Event, Event name: " + Slashed(eventName));
}

void EventsDebug::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) {
    // Indent -1 keeps the JSON on one line, and the replace handler substitutes invalid UTF-8
    // instead of throwing.
    WriteLog("Design-Event, Event name: " + Slashed(eventName) + ", values: " +
             dictionary.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void EventsDebug::SessionEvent(const std::string& sessionName, SessionStatue statue) {
    WriteLog("Session-Event, session name: " + Slashed(sessionName) + ", statue: " + Name(statue));
}

void EventsDebug::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    WriteLog("Error-Event, Severity: " + Name(severity) + ", message: " + message);
}

// The status words of the three progress events are written out here; Name(ProgressionStatus)
// would give Start, Fail and Complete instead.
void EventsDebug::ProgressStartedEvent(const ProgressStartInfo& info) {
    WriteLog("Progress-Event, ProgressionStatus: Started, progression: " + std::to_string(info.playerLevel));
}

void EventsDebug::ProgressFailedEvent(const ProgressFailedInfo& info) {
    WriteLog("Progress-Event, ProgressionStatus: Failed, progression: " + std::to_string(info.playerLevel) +
             ", Reason: " + info.reason);
}

void EventsDebug::ProgressCompletedEvent(const ProgressCompletedInfo& info) {
    WriteLog("Progress-Event, ProgressionStatus: Completed, progression: " + std::to_string(info.playerLevel));
}

void EventsDebug::IAPEvent(InAppInfo info) {
    WriteLog("IAP-Event, inappID: " + info.InAppID + ", currency: " + info.Currency + ", price: " + Decimal(info.Price) +
             ", inapp_type: " + info.InAppType);
}

void EventsDebug::AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                          EventADSResult result) {
    WriteLog("Ad-Event, eventADSName: " + Name(eventADSName) + ", adType: " + Name(adType) +
             ", placement: " + placement + ", result: " + Name(result));
}

void EventsDebug::AdEvent(AdType adType, const std::string& placementName) {
    WriteLog("Ads-Event, Type: " + Name(adType) + ", Placement: " + placementName);
}

}  // namespace apps
