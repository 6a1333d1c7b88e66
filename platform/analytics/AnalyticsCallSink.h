#pragma once
// Where an analytics client puts each call it receives: one JSON object per
// call, {"call": "<name>", arguments...}, in the order received.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsCallSink {
public:
    virtual ~AnalyticsCallSink() = default;
    virtual void Write(const nlohmann::ordered_json& call) = 0;
};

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

// Shows that a secret is set without showing it: its length in '*' and its
// last four characters (all '*' when it has four or fewer).
std::string MaskSecret(const std::string& secret);

}  // namespace platform
