#include "Engine/Normal/Normalization.h"

#include <clocale>
#include <cmath>
#include <cstdio>

namespace Engine::Normal {

namespace {

// Rounds half away from zero to the pattern's decimals and writes the number
// with the locale's decimal separator.
std::string FormatPattern(double value, const std::string& pattern) {
    const size_t dot = pattern.find('.');
    int required = 0;
    int optional = 0;
    if (dot != std::string::npos) {
        for (size_t i = dot + 1; i < pattern.size(); ++i) {
            if (pattern[i] == '0') ++required;
            if (pattern[i] == '#') ++optional;
        }
    }
    const int decimals = required + optional;
    const double scaled = std::round(value * std::pow(10.0, decimals));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, scaled / std::pow(10.0, decimals));
    std::string text = buffer;
    if (decimals > 0) {
        // Optional digits drop their trailing zeros (and then the separator).
        size_t keep = text.size();
        for (int i = 0; i < optional && text[keep - 1] == '0'; ++i) --keep;
        if (keep > 0 && text[keep - 1] == '.') --keep;
        text.resize(keep);
        const char* separator = std::localeconv()->decimal_point;
        if (const size_t at = text.find('.'); at != std::string::npos && separator && *separator)
            text.replace(at, 1, separator);
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

std::string Normalization::NormalizeScore(float Score, const std::string& format) {
    // Single-precision thresholds; 1e12f is the nearest float to 1e12.
    struct Step {
        float limit;
        const char* suffix;
    };
    static constexpr Step steps[] = {{1e12f, "T"}, {1e9f, "B"}, {1e6f, "M"}, {1e3f, "K"}};
    for (const Step& s : steps) {
        if (Score >= s.limit) return FormatPattern(static_cast<double>(Score / s.limit), format) + s.suffix;
    }
    return FormatPattern(static_cast<double>(Score), "0");
}

}  // namespace Engine::Normal
