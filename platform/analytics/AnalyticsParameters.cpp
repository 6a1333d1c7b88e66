/*
 * Keeps parameters in a plain vector searched from the front, which preserves insertion order, and
 * turns them into JSON for the writing clients.
 */
#include "platform/analytics/AnalyticsParameters.h"

namespace platform {

AnalyticsParameters::AnalyticsParameters(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated key keep its first position and take its last value:
    // {a:1, b:2, a:3} becomes {a:3, b:2}.
    for (const Entry& e : entries) Set(e.first, e.second);
}

void AnalyticsParameters::Set(const std::string& key, AnalyticsValue value) {
    for (Entry& e : entries_) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

// The pointer refers into the vector, so a later Set that adds a key can invalidate it. A missing
// key gives null.
const AnalyticsValue* AnalyticsParameters::Find(const std::string& key) const {
    for (const Entry& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using V = std::decay_t<decltype(v)>;
            // An enumeration has no direct JSON form, so its name is written and its number
            // dropped.
            if constexpr (std::is_same_v<V, EnumeratedValue>)
                return v.name;
            else
                return v;
        },
        value);
}

nlohmann::ordered_json AnalyticsParameters::ToJson() const {
    // Starting from an explicit object makes an empty set come out as {} and not null.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const Entry& e : entries_) j[e.first] = platform::ToJson(e.second);
    return j;
}

}  // namespace platform
