#pragma once
// Writes every call it receives to a sink (the service's outbox file, or a
// recorder in tests), one JSON object per call. API keys are written masked.

#include <memory>

#include "platform/analytics/AnalyticsCallSink.h"
#include "platform/analytics/GameAnalyticsClient.h"

namespace platform {

class WritingGameAnalyticsClient : public IGameAnalyticsClient {
public:
    explicit WritingGameAnalyticsClient(std::shared_ptr<AnalyticsCallSink> sink) : sink_(std::move(sink)) {}
    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;
    void NewDesignEvent(const std::string& eventId, float value) override;
    void NewDesignEvent(const std::string& eventId, const AnalyticsParameters& customFields, bool mergeFields) override;
    void NewProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression) override;
    void NewErrorEvent(GameAnalyticsErrorSeverity severity, const std::string& message) override;
    void NewAdEvent(GameAnalyticsAdAction action, GameAnalyticsAdType adType, const std::string& adSdkName,
                    const std::string& placement) override;

private:
    std::shared_ptr<AnalyticsCallSink> sink_;
};

}  // namespace platform
