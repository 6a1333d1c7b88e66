#pragma once

#include <string>
#include <vector>

#include "platform/analytics/AnalyticsCallSink.h"

namespace platform {

// The recording double for tests: keeps every call in memory.
class AnalyticsCallRecorder : public AnalyticsCallSink {
public:
    void Write(const nlohmann::ordered_json& call) override { calls_.push_back(call); }
    const std::vector<nlohmann::ordered_json>& Calls() const { return calls_; }
    // Each call as its compact JSON line.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& c : calls_)
            out.push_back(c.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
        return out;
    }
    void Clear() { calls_.clear(); }

private:
    std::vector<nlohmann::ordered_json> calls_;
};

}  // namespace platform
