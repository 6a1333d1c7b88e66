#pragma once

#include <cstdint>

namespace Codebase::CharacterFolder::Visualize {

// Power to model index: one model per StepChangeLevel of power, the last
// model for everything above.
class IndexFinder {
public:
    IndexFinder() = default;
    explicit IndexFinder(int32_t modelsCount) : _modelsCount(modelsCount) {}

    void SetStepChangeLevel(int32_t stepChangeLevel) { _stepChangeLevel = stepChangeLevel; }
    void SetModelsCount(int32_t modelsCount) { _modelsCount = modelsCount; }
    int32_t ModelsCount() const { return _modelsCount; }
    int32_t StepChangeLevel() const { return _stepChangeLevel; }

    // newIndex = max(power - 1, 0) / step (0 for a step of 0), capped at the
    // last model; true when it differs from currentIndex.
    bool TryGetNewIndex(int32_t& newIndex, int32_t power, int32_t currentIndex) const;
    // Only the cap and the comparison.
    bool CheckNewIndex(int32_t& newIndex, int32_t currentIndex) const;

private:
    int32_t _modelsCount = 0;
    int32_t _stepChangeLevel = 5;
};

}  // namespace Codebase::CharacterFolder::Visualize
