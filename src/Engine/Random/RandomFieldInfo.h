#pragma once

namespace Engine::Random {

// An integer range [min, max) to draw from.
struct RandomFieldInfo {
    RandomFieldInfo() = default;
    RandomFieldInfo(int min, int max) : min(min), max(max) {}
    // Engine random in [min, max); min itself when the range is empty.
    int GetRandomValue() const;

    int min = 0;
    int max = 0;
};

}  // namespace Engine::Random
