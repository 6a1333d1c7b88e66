#pragma once
// Hands out the analytics and attribution clients of a runtime. Each service
// has one shared client, made on first use:
//   Outbox    (default): writes every call to <data dir>/analytics/<service>.jsonl;
//   Silent:    does nothing;
//   Recording: keeps every call in memory (tests read Recorder(service)).
// The environment variable HUBRUSH_ANALYTICS_CLIENTS ("outbox", "silent")
// picks the mode for a run; SetMode changes it before the first client is made.

#include <map>
#include <memory>
#include <string>

#include "platform/analytics/AnalyticsCallRecorder.h"
#include "platform/analytics/AppMetricaClient.h"
#include "platform/analytics/GameAnalyticsClient.h"
#include "platform/analytics/TenjinClient.h"
#include "platform/core/Subsystem.h"

namespace platform {

class Runtime;

enum class AnalyticsClientMode { Outbox, Silent, Recording };

class AnalyticsClients : public Subsystem {
public:
    static constexpr const char* kModeVariable = "HUBRUSH_ANALYTICS_CLIENTS";
    static constexpr const char* kAppMetrica = "appmetrica";
    static constexpr const char* kGameAnalytics = "gameanalytics";
    static constexpr const char* kTenjin = "tenjin";

    explicit AnalyticsClients(Runtime& runtime);

    AnalyticsClientMode Mode() const { return mode_; }
    // Clients already handed out keep the mode they were made with.
    void SetMode(AnalyticsClientMode mode) { mode_ = mode; }

    std::shared_ptr<IAppMetricaClient> AppMetrica();
    std::shared_ptr<IGameAnalyticsClient> GameAnalytics();
    // The instance for an API key (one per key); the request itself is
    // written to the outbox, with the key masked.
    std::shared_ptr<ITenjinClient> TenjinInstance(const std::string& apiKey);

    // The outbox file of a service.
    std::string OutboxPath(const std::string& service) const;
    // Recording mode: the calls a service's client received (made on demand).
    std::shared_ptr<AnalyticsCallRecorder> Recorder(const std::string& service);

private:
    std::shared_ptr<AnalyticsCallSink> Sink(const std::string& service);

    Runtime& runtime_;
    AnalyticsClientMode mode_ = AnalyticsClientMode::Outbox;
    std::map<std::string, std::shared_ptr<AnalyticsCallSink>> sinks_;
    std::map<std::string, std::shared_ptr<AnalyticsCallRecorder>> recorders_;
    std::shared_ptr<IAppMetricaClient> appMetrica_;
    std::shared_ptr<IGameAnalyticsClient> gameAnalytics_;
    std::map<std::string, std::shared_ptr<ITenjinClient>> tenjin_;
};

}  // namespace platform
