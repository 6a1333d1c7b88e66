#pragma once
// Seedable random numbers. One stream per runtime so a seeded run repeats.

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }

    // Integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Fraction in [0, 1], both ends included.
    float Value();

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
