/*
 * Translates game events into AppMetrica reports with named parameters. Construction activates the
 * client, optionally listens to the engine log, then resumes the session; later calls go through
 * that same client. Colon-separated names become an event with nested JSON, while the other events
 * carry flat parameters. Progress, error and ad events also flush the send buffer.
 */
#include "apps/analytics/AppMetricaEvents.h"

#include <nlohmann/json.hpp>

#include "platform/analytics/AnalyticsClients.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace apps::analytics {

namespace {
// Sending the buffer right away: progress, error and ad events must not be
// lost if the game is killed after them.
void Flush(platform::IAppMetricaClient& m) { m.SendEventsBuffer(); }
}  // namespace

// The order matters: SetupMetrica fetches and activates the client, which RegisterLogCallback then
// copies; registering first would capture a null pointer. The session ends up resumed, which
// matches the initial pause flag of false.
AppMetricaEvents::AppMetricaEvents(AppMetricaInfo info) : m_Info(std::move(info)) {
    SetupMetrica();
    RegisterLogCallback();
    metrica().ResumeSession();
}

AppMetricaEvents::~AppMetricaEvents() {
    // The stored pointer is compared before it is used, since the runtime may have ended or been
    // replaced by now. It stays null when exception reporting is off.
    if (_logRuntime && platform::Runtime::CurrentOrNull() == _logRuntime)
        _logRuntime->GetLog().Unsubscribe(_logSubscription);
}

platform::IAppMetricaClient& AppMetricaEvents::metrica() {
    // Fetched on first use and kept, so later calls need no current runtime.
    if (!m_Metrica) m_Metrica = platform::Runtime::Current().GetSubsystem<platform::AnalyticsClients>().AppMetrica();
    return *m_Metrica;
}

void AppMetricaEvents::SetupMetrica() {
    platform::AppMetricaConfig config;
    config.apiKey = m_Info.ApiKey;
    config.sessionTimeoutSec = m_Info.SessionTimeoutSec;
    config.logs = m_Info.Logs;
    config.handleFirstActivationAsUpdate = m_Info.HandleFirstActivationAsUpdate;
    config.statisticsSending = m_Info.StatisticsSending;
    config.locationTracking = m_Info.LocationTracking;
    // Location services are started before activation, and only when tracking is asked for.
    if (m_Info.LocationTracking) platform::Runtime::Current().GetDevice().StartLocationService();
    metrica().Activate(config);
}

void AppMetricaEvents::RegisterLogCallback() {
    if (!m_Info.ExceptionsReporting) return;
    _logRuntime = &platform::Runtime::Current();
    // The client is taken now: the log may speak while the runtime winds down.
    auto client = m_Metrica;
    // The lambda holds the shared client rather than this object, so it never touches the sender's
    // own fields.
    _logSubscription = _logRuntime->GetLog().Subscribe([client](const platform::LogMessage& m) {
        if (m.level == platform::LogLevel::Exception) client->ReportErrorFromLogCallback(m.text, m.context);
    });
}

void AppMetricaEvents::ApplicationPaused(bool pauseStatus) {
    // A repeated status is ignored, so the session gets one pause per resume. A first call with
    // false does nothing, because the constructor has already resumed.
    if (pauseStatus == m_ActualPauseStatus) return;
    m_ActualPauseStatus = pauseStatus;
    if (pauseStatus)
        metrica().PauseSession();
    else
        metrica().ResumeSession();
}

void AppMetricaEvents::CustomEvent(const std::string& eventName) {
    // Must come before the colon check, as front and back are undefined on an empty string.
    if (eventName.empty()) throw platform::ArgumentException("The string eventName has a an empty value!...");
    if (eventName.front() == ':' || eventName.back() == ':')
        throw platform::FormatException("Ivalide format the ':' should be not the first or last on the eventName!...");
    const size_t colon = eventName.find(':');
    if (colon == std::string::npos) {
        metrica().ReportEvent(eventName);
        return;
    }
    // For "shop:open:gold" the event is "shop" and the parameter text is {"open":{"gold":"null"}}.
    // The checks above ensure that something follows the first colon.
    metrica().ReportEvent(eventName.substr(0, colon), DecomposeEventName(eventName.substr(colon + 1)));
}

std::string AppMetricaEvents::DecomposeEventName(const std::string& eventName) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = eventName.find(':', start);
        // On the last part colon is npos, and the huge count is clipped to the end of the string.
        // "a::b" yields "a", "" and "b".
        parts.push_back(eventName.substr(start, colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return DecomposeEventName(parts);
}

// Each part opens an object that stays open until the end. With "x" and "y" the loop builds
// {"x":{"y":"null" and the append adds two braces. An empty list gives an empty string. Invalid
// UTF-8 is replaced instead of making dump throw.
std::string AppMetricaEvents::DecomposeEventName(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        // A JSON string literal: plain names come out as "name".
        text += "{" + nlohmann::json(parts[i]).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ":";
        if (i + 1 == parts.size()) text += "\"null\"";
    }
    text.append(parts.size(), '}');
    return text;
}

// The name goes out as given: colons are not split here and an empty name is not rejected.
void AppMetricaEvents::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) {
    metrica().ReportEvent(eventName, dictionary);
}

void AppMetricaEvents::SessionEvent(const std::string& sessionName, SessionStatue statue) {
    metrica().ReportEvent("Session", platform::AnalyticsParameters{{"name", sessionName}, {"state", Name(statue)}});
}

void AppMetricaEvents::ProgressStartedEvent(const ProgressStartInfo& info) {
    metrica().ReportEvent("level_start", info.ToDictionary());
    Flush(metrica());
}

void AppMetricaEvents::ProgressFailedEvent(const ProgressFailedInfo& info) {
    metrica().ReportEvent("level_failed", info.ToDictionary());
    Flush(metrica());
}

void AppMetricaEvents::ProgressCompletedEvent(const ProgressCompletedInfo& info) {
    metrica().ReportEvent("level_finish", info.ToDictionary());
    Flush(metrica());
}

void AppMetricaEvents::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    metrica().ReportEvent("error_events",
                          platform::AnalyticsParameters{{"error_severity", Name(severity)}, {"message", message}});
    Flush(metrica());
}

// Quantity, receipt and signature are not reported.
void AppMetricaEvents::IAPEvent(InAppInfo info) {
    metrica().ReportEvent("payment_succeed", platform::AnalyticsParameters{{"inapp_id", info.InAppID},
                                                                           {"currency", info.Currency},
                                                                           {"price", info.Price},
                                                                           {"inapp_type", info.InAppType}});
}

void AppMetricaEvents::AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                               EventADSResult result) {
    platform::Runtime& rt = platform::Runtime::Current();
    // The service's shared client, the same one this sender activated.
    auto& shared = *rt.GetSubsystem<platform::AnalyticsClients>().AppMetrica();
    // Any kind of network counts as online; this is the state when the event is reported, not when
    // the ad began.
    const bool online = rt.GetDevice().Reachability() != platform::NetworkReachability::NotReachable;
    // The result travels as both number and name, unlike the ad type, which is sent by name alone.
    shared.ReportEvent(Name(eventADSName),
                       platform::AnalyticsParameters{
                           {"ad_type", Name(adType)},
                           {"placement", placement},
                           {"result", platform::EnumeratedValue{static_cast<int32_t>(result), Name(result)}},
                           {"connection", online ? 1 : 0}});
    Flush(shared);
}

}  // namespace apps::analytics
