#include "platform/core/Random.h"

namespace platform {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Own mapping instead of std::uniform_int_distribution, whose output is
    // not the same across standard libraries; a seeded run must repeat.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do {
        v = engine_();
    } while (v >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(v % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 are reachable.
    const uint64_t bits = engine_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * Value();
}

}  // namespace platform
