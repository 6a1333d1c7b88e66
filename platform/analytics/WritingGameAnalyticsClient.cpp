/*
 * Turns analytics calls into JSON records and hands each one to the shared sink as soon as the
 * call arrives. A method starts from AnalyticsCall with its own name, adds its arguments under
 * fixed keys and writes once. Nothing is kept between calls, and each method dereferences sink_,
 * so the client needs a non-null sink.
 */
#include "platform/analytics/WritingGameAnalyticsClient.h"

namespace platform {

using J = nlohmann::ordered_json;

void WritingGameAnalyticsClient::Initialize() { sink_->Write(AnalyticsCall("Initialize")); }
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId) {
    J j = AnalyticsCall("NewDesignEvent");
    j["eventId"] = eventId;
    sink_->Write(j);
}
// Shares its call name with the other overloads, so the "value" key tells the records apart. The
// float is widened to double: 0.1f is stored as about 0.10000000149.
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId, float value) {
    J j = AnalyticsCall("NewDesignEvent");
    j["eventId"] = eventId;
    j["value"] = value;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId, const AnalyticsParameters& customFields,
                                                bool mergeFields) {
    J j = AnalyticsCall("NewDesignEvent");
    j["eventId"] = eventId;
    // Nested under its own key, so a custom field called "eventId" cannot overwrite the event's.
    j["customFields"] = customFields.ToJson();
    j["mergeFields"] = mergeFields;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewProgressionEvent(GameAnalyticsProgressionStatus status,
                                                     const std::string& progression) {
    J j = AnalyticsCall("NewProgressionEvent");
    j["status"] = Name(status);
    j["progression"] = progression;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewErrorEvent(GameAnalyticsErrorSeverity severity, const std::string& message) {
    J j = AnalyticsCall("NewErrorEvent");
    j["severity"] = Name(severity);
    j["message"] = message;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewAdEvent(GameAnalyticsAdAction action, GameAnalyticsAdType adType,
                                            const std::string& adSdkName, const std::string& placement) {
    J j = AnalyticsCall("NewAdEvent");
    j["action"] = Name(action);
    j["adType"] = Name(adType);
    j["adSdkName"] = adSdkName;
    j["placement"] = placement;
    sink_->Write(j);
}

}  // namespace platform
