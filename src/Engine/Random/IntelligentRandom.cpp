/*
 * Draws weighted, ranged and symmetric random values from the runtime's shared stream, so a draw
 * here shifts the sequence that other users of the stream see.
 */
#include "Engine/Random/IntelligentRandom.h"

namespace Engine::Random {

namespace {
platform::Random& Stream() { return platform::Runtime::Current().GetRandom(); }
}  // namespace

int RandomFieldInfo::GetRandomValue() const { return Stream().Range(min, max); }

int IntelligentRandom::CustomRandom(const std::vector<DataRandom>& dataRandoms) {
    const int roll = Stream().Range(0, 100);
    float sum = 0.0f;
    for (const DataRandom& d : dataRandoms) {
        // With percents 30 and 70, roll 29 takes the first entry and roll 30 the second, since a
        // band excludes its upper end.
        if (sum <= static_cast<float>(roll) && static_cast<float>(roll) < sum + d.percent()) return d.value();
        sum += d.percent();
    }
    if (sum == 100.0f) return 0;
    // Percents that total 50 get here only on rolls from 50 up; lower rolls still return a value.
    throw platform::ArgumentException("The data random is not right, please give total 100 right percents");
}

int IntelligentRandom::GetRandomWithField(const std::vector<RandomFieldInfo>& fieldInfos) {
    if (fieldInfos.empty()) throw platform::IndexOutOfRangeException("Index was outside the bounds of the array.");
    const int index = Stream().Range(0, static_cast<int>(fieldInfos.size()));
    return fieldInfos[static_cast<size_t>(index)].GetRandomValue();
}

// A draw of 0.75 with value 4 gives 0.25 * 2 * 4 = 2.
float IntelligentRandom::RandomParabola(float value) { return (Stream().Value() - 0.5f) * 2.0f * value; }

}  // namespace Engine::Random
