/*
 * Turns level text into a checked range, trying the two-number form first.
 */
#include "Main/Tools/LevelRange.h"

#include <cstdio>

namespace Main::Tools {

bool LevelRange::Parse(const std::string& text, LevelRange& out) {
    int a = 0, b = 0;
    char tail = 0;
    // %c catches trailing text: "3-7x" converts three items, not two, and is refused.
    if (std::sscanf(text.c_str(), "%d-%d%c", &a, &b, &tail) == 2) {
        if (a < 1 || b < a || b > kMaxLevel) return false;
        out = {a, b, b - a + 1, true};
        return true;
    }
    if (std::sscanf(text.c_str(), "%d%c", &a, &tail) == 1 && a >= 1 && a <= kMaxLevel) {
        out = {a, a, a, false};
        return true;
    }
    return false;
}

}  // namespace Main::Tools
