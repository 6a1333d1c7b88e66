#pragma once
// Writes every call it receives to a sink (the service's outbox file, or a
// recorder in tests), one JSON object per call. API keys are written masked.

#include <memory>

#include "platform/analytics/AnalyticsCallSink.h"
#include "platform/analytics/TenjinClient.h"

namespace platform {

class WritingTenjinClient : public ITenjinClient {
public:
    explicit WritingTenjinClient(std::shared_ptr<AnalyticsCallSink> sink) : sink_(std::move(sink)) {}
    void SetAppStoreType(TenjinAppStore store) override;
    void Connect() override;
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const std::string& value) override;
    void Transaction(const std::string& productId, const std::string& currencyCode, int32_t quantity, double unitPrice,
                     const std::optional<std::string>& transactionId, const std::string& receipt,
                     const std::string& signature) override;

private:
    std::shared_ptr<AnalyticsCallSink> sink_;
};

}  // namespace platform
