/*
 * Records Tenjin calls as JSON, passing each straight to the shared sink in the order the calls
 * are made. The methods hold no state of their own, so a call such as SendEvent is written whether
 * or not Connect came before it.
 */
#include "platform/analytics/WritingTenjinClient.h"

namespace platform {

using J = nlohmann::ordered_json;

void WritingTenjinClient::SetAppStoreType(TenjinAppStore store) {
    J j = AnalyticsCall("SetAppStoreType");
    j["store"] = Name(store);
    sink_->Write(j);
}
void WritingTenjinClient::Connect() { sink_->Write(AnalyticsCall("Connect")); }
void WritingTenjinClient::SendEvent(const std::string& name) {
    J j = AnalyticsCall("SendEvent");
    j["name"] = name;
    sink_->Write(j);
}
void WritingTenjinClient::SendEvent(const std::string& name, const std::string& value) {
    J j = AnalyticsCall("SendEvent");
    j["name"] = name;
    j["value"] = value;
    sink_->Write(j);
}
void WritingTenjinClient::Transaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                                      double unitPrice, const std::optional<std::string>& transactionId,
                                      const std::string& receipt, const std::string& signature) {
    J j = AnalyticsCall("Transaction");
    j["productId"] = productId;
    j["currencyCode"] = currencyCode;
    j["quantity"] = quantity;
    j["unitPrice"] = unitPrice;
    // The key is written even without an id, as null, so a reader can tell a missing id from an
    // empty string. Both branches are wrapped in J because the conditional needs one common type.
    j["transactionId"] = transactionId ? J(*transactionId) : J(nullptr);
    j["receipt"] = receipt;
    j["signature"] = signature;
    sink_->Write(j);
}

}  // namespace platform
