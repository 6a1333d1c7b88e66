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

// The start of a call's record: {"call": name}.
inline nlohmann::ordered_json AnalyticsCall(const char* name) { return nlohmann::ordered_json{{"call", name}}; }

// Shows that a secret is set without showing it: its length in '*' and its
// last four characters (all '*' when it has four or fewer).
std::string MaskSecret(const std::string& secret);

}  // namespace platform
