#pragma once
// A 64-bit FNV-1a hash folded over a run's state (positions, powers,
// healths): two runs that end alike but went differently hash apart.

#include <cstdint>
#include <cstring>

namespace Main::Tools {

class OutcomeHash {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (i * 8)) & 0xffu;
            hash_ *= kPrime;
        }
    }
    // Floats by their bits, so the hash sees every last digit.
    void Add(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        Add(static_cast<uint64_t>(bits));
    }
    void Add(int32_t value) { Add(static_cast<uint64_t>(static_cast<uint32_t>(value))); }
    uint64_t Value() const { return hash_; }

private:
    static constexpr uint64_t kOffset = 14695981039346656037ull;
    static constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t hash_ = kOffset;
};

}  // namespace Main::Tools
