#pragma once
// Writes every call it receives to a sink (the service's outbox file, or a
// recorder in tests), one JSON object per call. API keys are written masked.

#include <memory>

#include "platform/analytics/AnalyticsCallSink.h"
#include "platform/analytics/AppMetricaClient.h"

namespace platform {

class WritingAppMetricaClient : public IAppMetricaClient {
public:
    explicit WritingAppMetricaClient(std::shared_ptr<AnalyticsCallSink> sink) : sink_(std::move(sink)) {}
    void Activate(const AppMetricaConfig& config) override;
    void ResumeSession() override;
    void PauseSession() override;
    void ReportEvent(const std::string& name) override;
    void ReportEvent(const std::string& name, const std::string& jsonParameters) override;
    void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void ReportErrorFromLogCallback(const std::string& message, const std::string& stackTrace) override;
    void SendEventsBuffer() override;

private:
    std::shared_ptr<AnalyticsCallSink> sink_;
};

}  // namespace platform
