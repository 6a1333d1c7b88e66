#pragma once

#include <cstdint>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace apps::analytics {

// Settings of the AppMetrica sender.
struct AppMetricaInfo {
    // Secret: never logged; outboxes show it masked.
    std::string ApiKey;
    // Report exceptions from the engine's log.
    bool ExceptionsReporting = true;
    int32_t SessionTimeoutSec = 50;  // seconds, >= 0
    bool LocationTracking = false;
    bool Logs = true;
    bool HandleFirstActivationAsUpdate = false;
    bool StatisticsSending = true;

    static void Describe(platform::TypeBuilder<AppMetricaInfo>& t) {
        t.Field("ApiKey", &AppMetricaInfo::ApiKey);
        t.Field("ExceptionsReporting", &AppMetricaInfo::ExceptionsReporting);
        t.Field("SessionTimeoutSec", &AppMetricaInfo::SessionTimeoutSec);
        t.Field("LocationTracking", &AppMetricaInfo::LocationTracking);
        t.Field("Logs", &AppMetricaInfo::Logs);
        t.Field("HandleFirstActivationAsUpdate", &AppMetricaInfo::HandleFirstActivationAsUpdate);
        t.Field("StatisticsSending", &AppMetricaInfo::StatisticsSending);
    }
};

}  // namespace apps::analytics
