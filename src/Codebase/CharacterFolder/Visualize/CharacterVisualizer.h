#pragma once
// On each character model: scales the model with the power.

#include <cstdint>

#include "platform/animation/TweenSystem.h"
#include "platform/core/Behaviour.h"

namespace Codebase::Data {
class LevelPowerSettings;
}

namespace Codebase::CharacterFolder::Visualize {

class CharacterVisualizer : public platform::Behaviour {
public:
    static constexpr float kScaleTime = 0.2f;  // seconds

    // Replaces any running scale tween with one to ScaleCurve(value).
    void OnChangedPower(int32_t value, const Data::LevelPowerSettings& settings);
    bool IsScaling() const { return _tween.IsActive(); }

    // A hidden or destroyed model stops scaling where it is.
    void OnDisable() override { _tween.Kill(); }

private:
    platform::TweenHandle _tween;
};

}  // namespace Codebase::CharacterFolder::Visualize
