#pragma once
// Reports the event logger's events to GameAnalytics. Holds no state: the
// client is initialised once, at construction.

#include "apps/IEvent.h"
#include "platform/analytics/GameAnalyticsClient.h"

namespace apps::analytics {

class GameAnalyticsEvents : public IEvent {
public:
    GameAnalyticsEvents();

    void CustomEvent(const std::string& eventName) override;
    void CustomEvent(const std::string& eventName, const platform::AnalyticsParameters& dictionary) override;
    void SessionEvent(const std::string& sessionName, SessionStatue statue) override;
    void ProgressStartedEvent(const ProgressStartInfo& info) override;
    void ProgressFailedEvent(const ProgressFailedInfo& info) override;
    void ProgressCompletedEvent(const ProgressCompletedInfo& info) override;
    void ErrorEvent(ErrorSeverity severity, const std::string& message) override;
    void IAPEvent(InAppInfo info) override;
    // Sends only results that the service has an ad action for.
    void AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                 EventADSResult result) override;
    // Outside the sender interface: design event "IAP:" + id with the price; nothing calls it.
    void IAPEvent(const std::string& productIAPID, float price);

private:
    static platform::GameAnalyticsAdType ConvertToGAAdType(AdType adType);
    static platform::GameAnalyticsErrorSeverity ConvertToGAErrorSeverity(ErrorSeverity severity);
};

}  // namespace apps::analytics
