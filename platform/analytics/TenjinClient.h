#pragma once
// The client of the Tenjin attribution service: the calls the game makes on
// an instance (instances are obtained per API key from AnalyticsClients).

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

enum class TenjinAppStore { Unspecified = 0, GooglePlay = 1 };
const char* Name(TenjinAppStore v);

class ITenjinClient {
public:
    virtual ~ITenjinClient() = default;
    virtual void SetAppStoreType(TenjinAppStore store) = 0;
    virtual void Connect() = 0;
    virtual void SendEvent(const std::string& name) = 0;
    virtual void SendEvent(const std::string& name, const std::string& value) = 0;
    // unitPrice in the currency's units; no transaction id: std::nullopt.
    virtual void Transaction(const std::string& productId, const std::string& currencyCode, int32_t quantity,
                             double unitPrice, const std::optional<std::string>& transactionId,
                             const std::string& receipt, const std::string& signature) = 0;
};

}  // namespace platform
