/*
 * Declares the interface through which the game reports design, progression, error and ad events,
 * with the enumerations those calls take. Callers hold the interface alone, so an implementation
 * that writes calls and one that ignores them can be exchanged without changing the game.
 */
#pragma once
// The client of the GameAnalytics service: the calls the game makes.

#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace platform {

// Zero is Undefined in each of these enumerations, so a value-initialized one reads as undefined
// and not as a real status.
enum class GameAnalyticsProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GameAnalyticsErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
enum class GameAnalyticsAdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5 };
enum class GameAnalyticsAdType { Undefined = 0, RewardedVideo = 1, Interstitial = 2 };

// The text form of each enumeration; a value without a name gives "undefined".
const char* Name(GameAnalyticsProgressionStatus v);
const char* Name(GameAnalyticsErrorSeverity v);
const char* Name(GameAnalyticsAdAction v);
const char* Name(GameAnalyticsAdType v);

class IGameAnalyticsClient {
public:
    // Virtual so that deleting an implementation through this interface runs its own destructor.
    virtual ~IGameAnalyticsClient() = default;
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventId) = 0;
    // A separate overload, so an event without a value stays distinct from one whose value is 0.
    virtual void NewDesignEvent(const std::string& eventId, float value) = 0;
    // mergeFields: whether the fields join the client's global custom fields.
    virtual void NewDesignEvent(const std::string& eventId, const AnalyticsParameters& customFields,
                                bool mergeFields) = 0;
    virtual void NewProgressionEvent(GameAnalyticsProgressionStatus status, const std::string& progression) = 0;
    virtual void NewErrorEvent(GameAnalyticsErrorSeverity severity, const std::string& message) = 0;
    virtual void NewAdEvent(GameAnalyticsAdAction action, GameAnalyticsAdType adType, const std::string& adSdkName,
                            const std::string& placement) = 0;
};

}  // namespace platform
