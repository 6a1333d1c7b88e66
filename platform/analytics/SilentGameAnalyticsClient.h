/*
 * Provides a GameAnalytics client with empty methods, so game code can report events
 * unconditionally while nothing is recorded.
 */
#pragma once

#include "platform/analytics/GameAnalyticsClient.h"

namespace platform {

// Does nothing: for runs that must not even keep an outbox.
class SilentGameAnalyticsClient : public IGameAnalyticsClient {
public:
    // Sets no flag, so events behave the same whether or not this was called.
    void Initialize() override {}
    void NewDesignEvent(const std::string&) override {}
    void NewDesignEvent(const std::string&, float) override {}
    // The custom fields are neither read nor kept, whatever the merge flag says.
    void NewDesignEvent(const std::string&, const AnalyticsParameters&, bool) override {}
    void NewProgressionEvent(GameAnalyticsProgressionStatus, const std::string&) override {}
    void NewErrorEvent(GameAnalyticsErrorSeverity, const std::string&) override {}
    void NewAdEvent(GameAnalyticsAdAction, GameAnalyticsAdType, const std::string&, const std::string&) override {}
};

}  // namespace platform
