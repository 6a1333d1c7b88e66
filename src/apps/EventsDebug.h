#pragma once
// The sender that writes every event as one line of the engine's log.

#include "apps/IEvent.h"

namespace apps {

class EventsDebug : public IEvent {
public:
    // Logs "Events is initialized".
    EventsDebug();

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
    // Outside the sender interface; nothing calls it.
    void AdEvent(AdType adType, const std::string& placementName);
};

}  // namespace apps
