/*
 * Converts anchors to and from names and to fractions, relying on enum values that run row by row
 * from the upper left.
 */
#include "platform/render/TextAnchor.h"

#include <array>

namespace platform {

namespace {
constexpr std::array<const char*, 9> kNames = {"UpperLeft",   "UpperCenter",  "UpperRight",
                                               "MiddleLeft",  "MiddleCenter", "MiddleRight",
                                               "LowerLeft",   "LowerCenter",  "LowerRight"};
}

std::optional<TextAnchor> TextAnchorFromName(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<TextAnchor>(i);
    return std::nullopt;
}

const char* TextAnchorName(TextAnchor a) { return kNames[static_cast<size_t>(a)]; }

glm::vec2 TextAnchorFraction(TextAnchor a) {
    // Column is v % 3 and row v / 3: MiddleRight (5) gives column 2, row 1, hence {1.0, 0.5}.
    const int v = static_cast<int>(a);
    return {static_cast<float>(v % 3) * 0.5f, 1.0f - static_cast<float>(v / 3) * 0.5f};
}

}  // namespace platform
