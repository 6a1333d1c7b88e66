/*
 * Declares one recording implementation for each of the three service interfaces. Each is given a
 * sink at construction and forwards every call to it as a record, so where the records end up
 * depends on the sink and not on the client. The clients have no other state, and no call has to
 * come before another.
 */
#pragma once
// Clients that write every call they receive to a sink (the service's
// outbox file, or a recorder in tests), one JSON object per call. API keys
// are written masked.

#include <memory>

#include "platform/analytics/AnalyticsCallSink.h"
#include "platform/analytics/AppMetricaClient.h"
#include "platform/analytics/GameAnalyticsClient.h"
#include "platform/analytics/TenjinClient.h"

namespace platform {

// The three ReportEvent overloads correspond to no parameters, ready-made JSON text and typed
// parameters.
class WritingAppMetricaClient : public IAppMetricaClient {
public:
    // The sink must not be null, since the methods use it without a check. Explicit keeps a bare
    // sink pointer from turning into a client by accident.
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
    // Shared ownership keeps the sink alive as long as the client, even if whoever made it lets go
    // first.
    std::shared_ptr<AnalyticsCallSink> sink_;
};

// Status, severity, action and ad type are written as their names, so a record can be read without
// the enumerations at hand.
class WritingGameAnalyticsClient : public IGameAnalyticsClient {
public:
    explicit WritingGameAnalyticsClient(std::shared_ptr<AnalyticsCallSink> sink) : sink_(std::move(sink)) {}
    void Initialize() override;
    void NewDesignEvent(const std::string& eventId) override;
    void NewDesignEvent(const std::string& eventId, float value) override;
    // The merge flag goes into the record next to the fields; the client keeps no global fields to
    // merge them into.
    void NewDesignEvent(const std::string& eventId, const AnalyticsParameters& customFields, bool mergeFields) override;
    void NewProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression) override;
    void NewErrorEvent(GameAnalyticsErrorSeverity severity, const std::string& message) override;
    void NewAdEvent(GameAnalyticsAdAction action, GameAnalyticsAdType adType, const std::string& adSdkName,
                    const std::string& placement) override;

private:
    std::shared_ptr<AnalyticsCallSink> sink_;
};

// Does not know which API key it belongs to, so its records do not carry one; clients for
// different keys that share a sink mix their records there.
class WritingTenjinClient : public ITenjinClient {
public:
    explicit WritingTenjinClient(std::shared_ptr<AnalyticsCallSink> sink) : sink_(std::move(sink)) {}
    void SetAppStoreType(TenjinAppStore store) override;
    void Connect() override;
    void SendEvent(const std::string& name) override;
    void SendEvent(const std::string& name, const std::string& value) override;
    // An absent transaction id is recorded as null.
    void Transaction(const std::string& productId, const std::string& currencyCode, int32_t quantity, double unitPrice,
                     const std::optional<std::string>& transactionId, const std::string& receipt,
                     const std::string& signature) override;

private:
    std::shared_ptr<AnalyticsCallSink> sink_;
};

}  // namespace platform
