/*
 * Turns calls on the three service clients into JSON records and passes each to the sink its
 * client was built with. Every method follows one path: start a record with the call's name, add
 * the arguments in a fixed order, then write it once. Enumerations go through the Name functions
 * so that the records hold words and not numbers. The clients keep no state between calls, so the
 * sink receives records in call order.
 */
#include "platform/analytics/WritingClients.h"

namespace platform {

namespace {
using J = nlohmann::ordered_json;
// The inner pair makes this an object and not an array, as in {"call":"Connect"}. The ordered JSON
// type keeps insertion order, so "call" stays the first field.
J Call(const char* name) { return J{{"call", name}}; }
}  // namespace

// The Name overloads return string literals, so the pointers stay valid for the whole run.
const char* Name(GameAnalyticsProgressionStatus v) {
    switch (v) {
        case GameAnalyticsProgressionStatus::Start: return "start";
        case GameAnalyticsProgressionStatus::Complete: return "complete";
        case GameAnalyticsProgressionStatus::Fail: return "fail";
        // Catches Undefined as well as a number that no enumerator has, so a record always gets
        // some text.
        default: return "undefined";
    }
}
// Severity is written as a word; the ranking its number carries is not in the record.
const char* Name(GameAnalyticsErrorSeverity v) {
    switch (v) {
        case GameAnalyticsErrorSeverity::Debug: return "debug";
        case GameAnalyticsErrorSeverity::Info: return "info";
        case GameAnalyticsErrorSeverity::Warning: return "warning";
        case GameAnalyticsErrorSeverity::Error: return "error";
        case GameAnalyticsErrorSeverity::Critical: return "critical";
        default: return "undefined";
    }
}
const char* Name(GameAnalyticsAdAction v) {
    switch (v) {
        case GameAnalyticsAdAction::Clicked: return "clicked";
        case GameAnalyticsAdAction::Show: return "show";
        // Written with a space, unlike the enumerator; changing this text changes what readers of
        // the records must match.
        case GameAnalyticsAdAction::FailedShow: return "failed show";
        case GameAnalyticsAdAction::RewardReceived: return "reward received";
        case GameAnalyticsAdAction::Request: return "request";
        default: return "undefined";
    }
}
const char* Name(GameAnalyticsAdType v) {
    switch (v) {
        case GameAnalyticsAdType::RewardedVideo: return "rewarded video";
        case GameAnalyticsAdType::Interstitial: return "interstitial";
        // An ad type added to the enumeration needs a case above, or its events are recorded as
        // "undefined".
        default: return "undefined";
    }
}
// With just one named store a comparison is enough; any other value is "unspecified".
const char* Name(TenjinAppStore v) { return v == TenjinAppStore::GooglePlay ? "google play" : "unspecified"; }

// ---- AppMetrica -----------------------------------------------------------

void WritingAppMetricaClient::Activate(const AppMetricaConfig& c) {
    // The whole configuration is recorded, defaults included, so a reader can see the settings in
    // effect without knowing the defaults.
    J j = Call("Activate");
    // Masking happens here, ahead of the sink, so the outbox and the recorder get the same starred
    // text.
    j["apiKey"] = MaskSecret(c.apiKey);
    j["sessionTimeoutSec"] = c.sessionTimeoutSec;
    j["logs"] = c.logs;
    j["handleFirstActivationAsUpdate"] = c.handleFirstActivationAsUpdate;
    j["statisticsSending"] = c.statisticsSending;
    j["locationTracking"] = c.locationTracking;
    sink_->Write(j);
}
// Nothing pairs this with PauseSession; repeated or unmatched calls are recorded as they come.
void WritingAppMetricaClient::ResumeSession() { sink_->Write(Call("ResumeSession")); }
void WritingAppMetricaClient::PauseSession() { sink_->Write(Call("PauseSession")); }
void WritingAppMetricaClient::ReportEvent(const std::string& name) {
    // The three ReportEvent overloads share one call name; the presence of "json" or "parameters"
    // shows which was used.
    J j = Call("ReportEvent");
    j["name"] = name;
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportEvent(const std::string& name, const std::string& jsonParameters) {
    J j = Call("ReportEvent");
    j["name"] = name;
    j["json"] = jsonParameters;  // kept as the text it was given
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    J j = Call("ReportEvent");
    j["name"] = name;
    // Stored as a nested object, so its values keep their JSON types; an empty set is written as
    // {}.
    j["parameters"] = parameters.ToJson();
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportErrorFromLogCallback(const std::string& message, const std::string& stackTrace) {
    J j = Call("ReportErrorFromLogCallback");
    j["message"] = message;
    // Line breaks in a stack trace are escaped when the record is dumped, so the record still
    // takes one line.
    j["stackTrace"] = stackTrace;
    sink_->Write(j);
}
// Leaves a mark of when the flush was asked for; earlier events have already gone to the sink.
void WritingAppMetricaClient::SendEventsBuffer() { sink_->Write(Call("SendEventsBuffer")); }

// ---- GameAnalytics --------------------------------------------------------

void WritingGameAnalyticsClient::Initialize() { sink_->Write(Call("Initialize")); }
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId) {
    // As with ReportEvent, the overloads share a name, and the extra fields tell them apart.
    J j = Call("NewDesignEvent");
    j["eventId"] = eventId;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId, float value) {
    J j = Call("NewDesignEvent");
    j["eventId"] = eventId;
    // The float widens to the double that the JSON type stores, so 0.5f is written as 0.5 but 0.1f
    // as 0.10000000149011612.
    j["value"] = value;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewDesignEvent(const std::string& eventId, const AnalyticsParameters& customFields,
                                                bool mergeFields) {
    J j = Call("NewDesignEvent");
    j["eventId"] = eventId;
    j["customFields"] = customFields.ToJson();
    // The flag is recorded and not acted on: the fields are not merged with those of earlier
    // calls.
    j["mergeFields"] = mergeFields;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewProgressionEvent(GameAnalyticsProgressionStatus status,
                                                     const std::string& progression) {
    J j = Call("NewProgressionEvent");
    // Start with progression "level_3" gives
    // {"call":"NewProgressionEvent","status":"start","progression":"level_3"}.
    j["status"] = Name(status);
    j["progression"] = progression;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewErrorEvent(GameAnalyticsErrorSeverity severity, const std::string& message) {
    J j = Call("NewErrorEvent");
    // The argument's type selects the severity overload of Name.
    j["severity"] = Name(severity);
    j["message"] = message;
    sink_->Write(j);
}
void WritingGameAnalyticsClient::NewAdEvent(GameAnalyticsAdAction action, GameAnalyticsAdType adType,
                                            const std::string& adSdkName, const std::string& placement) {
    J j = Call("NewAdEvent");
    // Action and ad type are named independently, so any combination is recorded without a check
    // that it makes sense.
    j["action"] = Name(action);
    j["adType"] = Name(adType);
    j["adSdkName"] = adSdkName;
    j["placement"] = placement;
    sink_->Write(j);
}

// ---- Tenjin ---------------------------------------------------------------

void WritingTenjinClient::SetAppStoreType(TenjinAppStore store) {
    J j = Call("SetAppStoreType");
    // GooglePlay is recorded as "google play".
    j["store"] = Name(store);
    sink_->Write(j);
}
void WritingTenjinClient::Connect() { sink_->Write(Call("Connect")); }
// The event name is taken as given; an empty one is still recorded.
void WritingTenjinClient::SendEvent(const std::string& name) {
    J j = Call("SendEvent");
    j["name"] = name;
    sink_->Write(j);
}
void WritingTenjinClient::SendEvent(const std::string& name, const std::string& value) {
    J j = Call("SendEvent");
    j["name"] = name;
    // The value is text, so "5" is written as a string in quotes and not as a number.
    j["value"] = value;
    sink_->Write(j);
}
void WritingTenjinClient::Transaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                                      double unitPrice, const std::optional<std::string>& transactionId,
                                      const std::string& receipt, const std::string& signature) {
    J j = Call("Transaction");
    j["productId"] = productId;
    j["currencyCode"] = currencyCode;
    j["quantity"] = quantity;
    // The price of one unit: 2 items at 4.5 are recorded as quantity 2 and unitPrice 4.5, with no
    // total worked out.
    j["unitPrice"] = unitPrice;
    // A missing id is written as null and not left out, so the record has the same fields either
    // way and differs from one with an empty id. Both branches are wrapped in J because the
    // conditional needs a common type.
    j["transactionId"] = transactionId ? J(*transactionId) : J(nullptr);
    j["receipt"] = receipt;
    j["signature"] = signature;
    sink_->Write(j);
}

}  // namespace platform
