#pragma once
// Where a clip's play head lies, worked out the way the standard library
// would, to the bit, but cheaply: an animator asks for it several times per
// character every frame.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Index of the first key later than t, as std::upper_bound finds it in
// ascending times. Most tracks have a handful of keys: counting those not
// later, without a branch, spares the mispredicted jumps of a binary search.
inline size_t KeyAfter(const std::vector<float>& times, float t) {
    constexpr size_t kCounted = 8;
    const size_t n = times.size();
    if (n > kCounted) return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    size_t after = 0;
    for (size_t i = 0; i < n; ++i) after += times[i] <= t ? 1 : 0;
    return after;
}

// std::fmod(time, length) for time >= 0 and a length that is a float's value,
// to the bit, with 1 / length worked out ahead: a multiplication instead of
// a division, on the path every sample of a looping clip waits on. A whole
// quotient q below 2^29 times a 24-bit length is exact in a double, and so
// is time - q * length. The product's rounding may put the quotient one
// pass off; the remainder is then exact but one length out of [0, length),
// and one exact addition or subtraction brings it back (both sides are
// multiples of the finer of the two values' last bits, and the result
// needs no more bits than a double has). Any other inverse gets the
// standard function.
inline double LoopedClipTime(double time, double length, double inverseLength) {
    if (!(time >= length)) return time;
    const double x = time * inverseLength;
    if (!(x >= 0.0 && x < 0x1p29)) return std::fmod(time, length);
    // Not negative: the truncation is the floor, in two instructions.
    const double q = static_cast<double>(static_cast<int64_t>(x));
    double r = time - q * length;
    if (r < 0.0)
        r += length;
    else if (r >= length)
        r -= length;
    return r >= 0.0 && r < length ? r : std::fmod(time, length);
}

// The same, the inverse worked out here.
inline double LoopedClipTime(double time, double length) { return LoopedClipTime(time, length, 1.0 / length); }

}  // namespace platform
