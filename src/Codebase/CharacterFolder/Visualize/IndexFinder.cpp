/*
 * Turns a power into a model index by integer division, then caps it and compares it with the
 * index in use.
 */
#include "Codebase/CharacterFolder/Visualize/IndexFinder.h"

#include <limits>

#include "Codebase/CharacterFolder/Parameters/CharacterParameters.h"

namespace Codebase::CharacterFolder::Visualize {

bool IndexFinder::TryGetNewIndex(int32_t& newIndex, int32_t power, int32_t currentIndex) const {
    // power - 1 may only wrap for the lowest int32, which clamps to 0 anyway.
    const int32_t steps = Parameters::CharacterParameters::Clamp(
        power == std::numeric_limits<int32_t>::min() ? 0 : power - 1, 0, std::numeric_limits<int32_t>::max());
    // With a step of 5, power 5 gives 4 / 5 = 0 and power 11 gives 10 / 5 = 2.
    newIndex = _stepChangeLevel == 0 ? 0 : steps / _stepChangeLevel;
    return CheckNewIndex(newIndex, currentIndex);
}

bool IndexFinder::CheckNewIndex(int32_t& newIndex, int32_t currentIndex) const {
    // A count of 0 makes this -1, so callers must check the range before indexing.
    if (newIndex >= _modelsCount) newIndex = _modelsCount - 1;
    return newIndex != currentIndex;
}

}  // namespace Codebase::CharacterFolder::Visualize
