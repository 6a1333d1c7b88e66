/*
 * Chooses, from the mode, which client implementation the game gets, and keeps it for later
 * requests. The constructor reads the mode from the environment; each getter then builds either a
 * silent client or a writing client over the sink that Sink picks for that service. Clients, sinks
 * and recorders are cached on first use, so a mode change affects just what has not been made yet.
 */
#include "platform/analytics/AnalyticsClients.h"

#include <cstdlib>

#include "platform/analytics/AnalyticsOutbox.h"
#include "platform/analytics/SilentAppMetricaClient.h"
#include "platform/analytics/SilentGameAnalyticsClient.h"
#include "platform/analytics/SilentTenjinClient.h"
#include "platform/analytics/WritingAppMetricaClient.h"
#include "platform/analytics/WritingGameAnalyticsClient.h"
#include "platform/analytics/WritingTenjinClient.h"
#include "platform/core/Runtime.h"

namespace platform {

AnalyticsClients::AnalyticsClients(Runtime& runtime) : runtime_(runtime) {
    const char* mode = std::getenv(kModeVariable);
    // An unset or empty variable keeps the outbox default without a warning.
    if (!mode || !*mode) return;
    const std::string m = mode;
    // The match is exact and case-sensitive: "Silent" gets the warning and the outbox. Recording
    // cannot be chosen here, only through SetMode.
    if (m == "silent")
        mode_ = AnalyticsClientMode::Silent;
    else if (m != "outbox")
        runtime_.GetLog().Warning(std::string(kModeVariable) + " must be \"outbox\" or \"silent\"; using the outbox.");
}

std::string AnalyticsClients::OutboxPath(const std::string& service) const {
    return runtime_.PersistentDataPath() + "/analytics/" + service + ".jsonl";
}

std::shared_ptr<AnalyticsCallRecorder> AnalyticsClients::Recorder(const std::string& service) {
    // The lookup inserts an empty pointer for a new service, which the next line fills. A test may
    // therefore ask for a recorder before or after the client exists and gets the same object.
    auto& r = recorders_[service];
    if (!r) r = std::make_shared<AnalyticsCallRecorder>();
    return r;
}

std::shared_ptr<AnalyticsCallSink> AnalyticsClients::Sink(const std::string& service) {
    // Recorders stay out of sinks_, so the client writes to the very object that Recorder returns
    // to a test.
    if (mode_ == AnalyticsClientMode::Recording) return Recorder(service);
    auto& s = sinks_[service];
    if (!s) s = std::make_shared<AnalyticsOutbox>(OutboxPath(service), &runtime_.GetLog());
    return s;
}

std::shared_ptr<IAppMetricaClient> AnalyticsClients::AppMetrica() {
    if (!appMetrica_) {
        if (mode_ == AnalyticsClientMode::Silent)
            appMetrica_ = std::make_shared<SilentAppMetricaClient>();
        else
            appMetrica_ = std::make_shared<WritingAppMetricaClient>(Sink(kAppMetrica));
    }
    return appMetrica_;
}

std::shared_ptr<IGameAnalyticsClient> AnalyticsClients::GameAnalytics() {
    if (!gameAnalytics_) {
        if (mode_ == AnalyticsClientMode::Silent)
            gameAnalytics_ = std::make_shared<SilentGameAnalyticsClient>();
        else
            gameAnalytics_ = std::make_shared<WritingGameAnalyticsClient>(Sink(kGameAnalytics));
    }
    return gameAnalytics_;
}

std::shared_ptr<ITenjinClient> AnalyticsClients::TenjinInstance(const std::string& apiKey) {
    // Returning before Sink is called means silent mode creates no outbox and records no request.
    if (mode_ == AnalyticsClientMode::Silent) {
        auto& c = tenjin_[apiKey];
        if (!c) c = std::make_shared<SilentTenjinClient>();
        return c;
    }
    // The request is recorded on each call, even when the key already has a client, so two
    // requests for one key give two GetInstance records and one client.
    auto sink = Sink(kTenjin);
    nlohmann::ordered_json call = AnalyticsCall("GetInstance");
    call["apiKey"] = MaskSecret(apiKey);
    sink->Write(call);
    // The map is keyed by the full key, since two keys can have the same masked form.
    auto& c = tenjin_[apiKey];
    if (!c) c = std::make_shared<WritingTenjinClient>(sink);
    return c;
}

}  // namespace platform
