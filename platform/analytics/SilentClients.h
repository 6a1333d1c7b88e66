/*
 * Gives the three service interfaces implementations whose methods have empty bodies. A caller can
 * go through its usual sequence of calls, in whatever order, with no record, file or state
 * resulting. Nothing is stored, so one instance can serve any number of callers.
 */
#pragma once
// Clients that do nothing, for builds that must not even keep an outbox.

#include "platform/analytics/AppMetricaClient.h"
#include "platform/analytics/GameAnalyticsClient.h"
#include "platform/analytics/TenjinClient.h"

namespace platform {

// Needs no configuration: the one passed to Activate is ignored, API key included, and events are
// accepted before or after it.
class SilentAppMetricaClient : public IAppMetricaClient {
public:
    void Activate(const AppMetricaConfig&) override {}
    void ResumeSession() override {}
    void PauseSession() override {}
    void ReportEvent(const std::string&) override {}
    void ReportEvent(const std::string&, const std::string&) override {}
    // The parameters are not even converted to JSON, so a call costs little beyond building its
    // arguments.
    void ReportEvent(const std::string&, const AnalyticsParameters&) override {}
    void ReportErrorFromLogCallback(const std::string&, const std::string&) override {}
    void SendEventsBuffer() override {}
};

// Each overload of NewDesignEvent has to be overridden, because one left pure virtual would make
// the class abstract.
class SilentGameAnalyticsClient : public IGameAnalyticsClient {
public:
    void Initialize() override {}
    void NewDesignEvent(const std::string&) override {}
    void NewDesignEvent(const std::string&, float) override {}
    void NewDesignEvent(const std::string&, const AnalyticsParameters&, bool) override {}
    void NewProgressionEvent(GameAnalyticsProgressionStatus, const std::string&) override {}
    void NewErrorEvent(GameAnalyticsErrorSeverity, const std::string&) override {}
    void NewAdEvent(GameAnalyticsAdAction, GameAnalyticsAdType, const std::string&, const std::string&) override {}
};

// Holds no API key, as the interface has no method that passes one.
class SilentTenjinClient : public ITenjinClient {
public:
    void SetAppStoreType(TenjinAppStore) override {}
    void Connect() override {}
    void SendEvent(const std::string&) override {}
    void SendEvent(const std::string&, const std::string&) override {}
    // The purchase is dropped whole, with no check of its quantity, price or receipt.
    void Transaction(const std::string&, const std::string&, int32_t, double, const std::optional<std::string>&,
                     const std::string&, const std::string&) override {}
};

}  // namespace platform
