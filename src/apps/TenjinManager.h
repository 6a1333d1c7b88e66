#pragma once
// Connects the game to the Tenjin attribution service and reports the event
// logger's events to it. Connects at construction and again each time the
// application returns to the foreground.

#include <functional>
#include <memory>
#include <string>

#include "apps/IApplicationPause.h"
#include "apps/IEvent.h"
#include "platform/analytics/TenjinClient.h"

namespace apps {

enum class TrackingState : int32_t { Undefined = 0, Unknown = 1, Restricted = 2, Denied = 3, Authorized = 4 };

class TenjinManager : public IEvent, public IApplicationPause {
public:
    // key: the service's API key (secret; never logged).
    explicit TenjinManager(std::string key);

    static TrackingState trackingState() { return s_TrackingState; }
    // Called after each connection with the tracking state.
    static inline std::function<void(TrackingState)> CompletionTracking;
    static constexpr bool RequireATT = true;

    void TenjinConnect();
    void ApplicationPaused(bool pauseStatus) override;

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

    // Back to Undefined (a new run).
    static void ResetTrackingState() { s_TrackingState = TrackingState::Undefined; }

private:
    static inline TrackingState s_TrackingState = TrackingState::Undefined;
    std::shared_ptr<platform::ITenjinClient> Instance;
    std::string _key;
};

}  // namespace apps
