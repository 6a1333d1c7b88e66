#pragma once
// The client of the AppMetrica analytics service: the calls the game makes.

#include <cstdint>
#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace platform {

struct AppMetricaConfig {
    std::string apiKey;
    int32_t sessionTimeoutSec = 10;  // seconds
    bool logs = false;
    bool handleFirstActivationAsUpdate = false;
    bool statisticsSending = true;
    bool locationTracking = false;
};

class IAppMetricaClient {
public:
    virtual ~IAppMetricaClient() = default;
    virtual void Activate(const AppMetricaConfig& config) = 0;
    virtual void ResumeSession() = 0;
    virtual void PauseSession() = 0;
    virtual void ReportEvent(const std::string& name) = 0;
    virtual void ReportEvent(const std::string& name, const std::string& jsonParameters) = 0;
    virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void ReportErrorFromLogCallback(const std::string& message, const std::string& stackTrace) = 0;
    // Sends the buffered events now.
    virtual void SendEventsBuffer() = 0;
};

}  // namespace platform
