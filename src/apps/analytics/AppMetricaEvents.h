#pragma once
// Reports the event logger's events to AppMetrica. Activates the service on
// construction, reports exceptions from the engine's log when
// ExceptionsReporting is on, and pauses and resumes the service's session
// with the application (each change passed on once).

#include <memory>
#include <string>
#include <vector>

#include "apps/IApplicationPause.h"
#include "apps/IEvent.h"
#include "apps/analytics/AppMetricaInfo.h"
#include "platform/analytics/AppMetricaClient.h"

namespace platform {
class Runtime;
}

namespace apps::analytics {

class AppMetricaEvents : public IEvent, public IApplicationPause {
public:
    explicit AppMetricaEvents(AppMetricaInfo info);
    ~AppMetricaEvents() override;
    AppMetricaEvents(const AppMetricaEvents&) = delete;
    AppMetricaEvents& operator=(const AppMetricaEvents&) = delete;

    void ApplicationPaused(bool pauseStatus) override;

    // Names with ':' go out as the text before the first ':' with the rest
    // as nested JSON parameters. Empty names raise the argument error, names
    // that begin or end with ':' the format error.
    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) override;
    void SessionEvent(const std::string& sessionName, SessionStatue statue) override;
    void ProgressStartedEvent(const ProgressStartInfo& info) override;
    void ProgressFailedEvent(const ProgressFailedInfo& info) override;
    void ProgressCompletedEvent(const ProgressCompletedInfo& info) override;
    void ErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void IAPEvent(InAppInfo info) override;
    void AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                 EventADSResult result) override;

    // "a:b" -> {"a":{"b":"null"}}: each part the only key of an object
    // holding the next, the last holding the string "null". Empty parts are
    // kept; quotes, backslashes and control characters in a part are escaped.
    static std::string DecomposeEventName(const std::string& eventName);
    static std::string DecomposeEventName(const std::vector<std::string>& parts);

    bool ActualPauseStatus() const { return m_ActualPauseStatus; }

private:
    platform::IAppMetricaClient& metrica();
    void SetupMetrica();
    void RegisterLogCallback();

    bool m_ActualPauseStatus = false;
    AppMetricaInfo m_Info;
    std::shared_ptr<platform::IAppMetricaClient> m_Metrica;
    // The log subscription, ended with this sender (or with its runtime).
    platform::Runtime* _logRuntime = nullptr;
    int _logSubscription = 0;
};

}  // namespace apps::analytics
