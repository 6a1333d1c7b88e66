/*
 * Scales a model evenly on all axes to the value its settings' curve gives for the power.
 */
#include "Codebase/CharacterFolder/Visualize/CharacterVisualizer.h"

#include "Codebase/Data/LevelPowerSettings.h"
#include "platform/core/TypeRegistry.h"

namespace Codebase::CharacterFolder::Visualize {

void CharacterVisualizer::OnChangedPower(int32_t value, const Data::LevelPowerSettings& settings) {
    // Ended first so that two tweens never drive one scale: a second change within the 0.2 seconds
    // drops the first.
    _tween.Kill();
    const float scale = settings.ScaleCurve.Evaluate(static_cast<float>(value));
    _tween = platform::TweenSystem::ScaleTo(Owner(), glm::vec3(scale), kScaleTime);
}

}  // namespace Codebase::CharacterFolder::Visualize

PLATFORM_REGISTER_COMPONENT(Codebase::CharacterFolder::Visualize::CharacterVisualizer,
                            "Codebase.CharacterFolder.Visualize.CharacterVisualizer")
