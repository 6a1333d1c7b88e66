#pragma once

#include "platform/analytics/TenjinClient.h"

namespace platform {

// Does nothing: for runs that must not even keep an outbox.
class SilentTenjinClient : public ITenjinClient {
public:
    void SetAppStoreType(TenjinAppStore) override {}
    void Connect() override {}
    void SendEvent(const std::string&) override {}
    void SendEvent(const std::string&, const std::string&) override {}
    void Transaction(const std::string&, const std::string&, int32_t, double, const std::optional<std::string>&,
                     const std::string&, const std::string&) override {}
};

}  // namespace platform
