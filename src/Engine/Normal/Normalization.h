#pragma once

#include <string>

namespace Engine::Normal {

// Shortens large numbers with a letter suffix: 1500 -> "1.5K", 2e6 -> "2.0M".
class Normalization {
public:
    // format is a digit pattern such as "0.0" ('0' keeps a digit, '#' drops
    // a trailing zero after the separator), used from 1000 on; below 1000
    // the score has no decimals. The decimal separator is the one of the
    // current locale.
    static std::string NormalizeScore(float Score, const std::string& format);
};

}  // namespace Engine::Normal
