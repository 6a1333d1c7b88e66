/*
 * Turns each AppMetrica call into a JSON object whose first field is the method's name, adds the
 * arguments under their own names and hands it to the sink. No state is kept between calls, so the
 * order of the records is the order of the calls, and nothing checks that Activate came first.
 */
#include "platform/analytics/WritingAppMetricaClient.h"

namespace platform {

using J = nlohmann::ordered_json;

void WritingAppMetricaClient::Activate(const AppMetricaConfig& c) {
    J j = AnalyticsCall("Activate");
    // The key is masked before it enters the record, so no sink sees the full text.
    j["apiKey"] = MaskSecret(c.apiKey);
    j["sessionTimeoutSec"] = c.sessionTimeoutSec;
    j["logs"] = c.logs;
    j["handleFirstActivationAsUpdate"] = c.handleFirstActivationAsUpdate;
    j["statisticsSending"] = c.statisticsSending;
    j["locationTracking"] = c.locationTracking;
    sink_->Write(j);
}
// A call without arguments is a record with the name alone: {"call":"ResumeSession"}.
void WritingAppMetricaClient::ResumeSession() { sink_->Write(AnalyticsCall("ResumeSession")); }
void WritingAppMetricaClient::PauseSession() { sink_->Write(AnalyticsCall("PauseSession")); }
void WritingAppMetricaClient::ReportEvent(const std::string& name) {
    J j = AnalyticsCall("ReportEvent");
    j["name"] = name;
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportEvent(const std::string& name, const std::string& jsonParameters) {
    J j = AnalyticsCall("ReportEvent");
    j["name"] = name;
    // The text is not parsed, so malformed JSON is recorded too, and its quotes appear escaped in
    // the line.
    j["json"] = jsonParameters;  // kept as the text it was given
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
    J j = AnalyticsCall("ReportEvent");
    j["name"] = name;
    // Here the parameters become a nested object, under a different field name from the text
    // overload, which tells the two apart.
    j["parameters"] = parameters.ToJson();
    sink_->Write(j);
}
void WritingAppMetricaClient::ReportErrorFromLogCallback(const std::string& message, const std::string& stackTrace) {
    J j = AnalyticsCall("ReportErrorFromLogCallback");
    j["message"] = message;
    j["stackTrace"] = stackTrace;
    sink_->Write(j);
}
// Recorded like any other call; this client holds no buffer of its own to send.
void WritingAppMetricaClient::SendEventsBuffer() { sink_->Write(AnalyticsCall("SendEventsBuffer")); }

}  // namespace platform
