#pragma once
// The parameters of one analytics call: text keys in insertion order, each
// with a flag, a 32-bit integer, a double, a text or an enumeration value.
// Setting a key that is already present replaces its value in place.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

// An enumeration passed as itself: its number and its name.
struct EnumeratedValue {
    int32_t value = 0;
    std::string name;
    bool operator==(const EnumeratedValue&) const = default;
};

using AnalyticsValue = std::variant<bool, int32_t, double, std::string, EnumeratedValue>;

class AnalyticsParameters {
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    AnalyticsParameters() = default;
    AnalyticsParameters(std::initializer_list<Entry> entries);

    void Set(const std::string& key, AnalyticsValue value);
    // Without this a string literal would pick the bool alternative.
    void Set(const std::string& key, const char* text) { Set(key, AnalyticsValue(std::string(text))); }
    const AnalyticsValue* Find(const std::string& key) const;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    bool operator==(const AnalyticsParameters&) const = default;

    // A JSON object in key order; an enumeration is written as its name.
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<Entry> entries_;
};

nlohmann::ordered_json ToJson(const AnalyticsValue& value);

}  // namespace platform
