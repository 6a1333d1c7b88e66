#pragma once

#include "platform/analytics/AppMetricaClient.h"

namespace platform {

// Does nothing: for runs that must not even keep an outbox.
class SilentAppMetricaClient : public IAppMetricaClient {
public:
    void Activate(const AppMetricaConfig&) override {}
    void ResumeSession() override {}
    void PauseSession() override {}
    void ReportEvent(const std::string&) override {}
    void ReportEvent(const std::string&, const std::string&) override {}
    void ReportEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportErrorFromLogCallback(const std::string&, const std::string&) override {}
    void SendEventsBuffer() override {}
};

}  // namespace platform
