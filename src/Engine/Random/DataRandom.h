#pragma once

namespace Engine::Random {

// A value and its chance in percent, for weighted choice.
class DataRandom {
public:
    DataRandom(int value, float percent) : value_(value), percent_(percent) {}
    int value() const { return value_; }
    float percent() const { return percent_; }

private:
    int value_;
    float percent_;
};

}  // namespace Engine::Random
