#pragma once

#include <cstdint>
#include <string>

namespace Main::Tools {

// The --levels argument: "N" (a count of levels, or the one level N) or
// "A-B" (levels A to B, from 1).
struct LevelRange {
    int32_t first = 1;
    int32_t last = 1;
    int32_t count = 1;
    bool isRange = false;

    static constexpr int32_t kMaxLevel = 100000;
    // False (out unchanged) when the text is neither form or out of 1..kMaxLevel.
    static bool Parse(const std::string& text, LevelRange& out);
};

}  // namespace Main::Tools
