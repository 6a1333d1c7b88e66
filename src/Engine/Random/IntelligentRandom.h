#pragma once
// Random choices on the engine's random stream (seeded per run).

#include <algorithm>
#include <vector>

#include "Engine/Random/DataRandom.h"
#include "Engine/Random/RandomFieldInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"

namespace Engine::Random {

class IntelligentRandom {
public:
    // Weighted choice: a roll in [0, 100) picks the entry whose percent band
    // holds it. Bands that total exactly 100 always hit; others throw an
    // argument error when the roll misses every band.
    static int CustomRandom(const std::vector<DataRandom>& dataRandoms);

    // numbersNeeds distinct picks (by position) in pick order.
    // 0 <= numbersNeeds < values.size(), else argument-out-of-range.
    template <class T>
    static std::vector<T> GetRandomsNotRepeated(const std::vector<T>* values, int numbersNeeds) {
        if (!values) throw platform::ArgumentNullException("");
        if (numbersNeeds < 0 || static_cast<size_t>(numbersNeeds) >= values->size())
            throw platform::ArgumentOutOfRangeException("numbersNeeds");
        std::vector<T> pool = *values;
        std::vector<T> picked;
        picked.reserve(static_cast<size_t>(numbersNeeds));
        auto& random = platform::Runtime::Current().GetRandom();
        for (int i = 0; i < numbersNeeds; ++i) {
            const int index = random.Range(0, static_cast<int>(pool.size()));
            picked.push_back(pool[static_cast<size_t>(index)]);
            // The first equal occurrence goes, as values may repeat.
            pool.erase(std::find(pool.begin(), pool.end(), picked.back()));
        }
        return picked;
    }

    // A range chosen uniformly (whatever its size), then a value in it.
    // Empty list: index error.
    static int GetRandomWithField(const std::vector<RandomFieldInfo>& fieldInfos);

    // Uniform in [-value, value].
    static float RandomParabola(float value);
};

}  // namespace Engine::Random
