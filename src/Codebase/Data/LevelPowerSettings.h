#pragma once
// Power growth and power limits shared by every level.

#include <cstdint>

#include "Engine/DI/IDependency.h"
#include "platform/animation/Curve.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace Codebase::Data {

class LevelPowerSettings : public platform::Asset, public Engine::DI::IDependency {
public:
    static void Describe(platform::TypeBuilder<LevelPowerSettings>& t);

    // MaxSpawnLevel x StepChangeLevel: the highest power a held press gives.
    int32_t MaxSpawnLevel = 0;
    // MaxLevel x StepChangeLevel: the highest power multiplying and adding panels give.
    int32_t MaxLevel = 0;
    // Seconds between two growth steps of a held press.
    float TimeBetweenIncrease = 0.02f;
    // Power added per growth step.
    float AddedForce = 0.02f;
    float CharacterSpeed = 0.0f;
    float AnimationSpeed = 0.0f;
    // Power per model step of a character.
    int32_t StepChangeLevel = 0;
    // Character scale by power.
    platform::Curve ScaleCurve;

    // Registers the asset as the container single LevelPowerSettings.
    void Inject() override;

    // Upper bound of a press's growth (32-bit product).
    int32_t MaxSpawnPower() const;
    // Upper bound of what multiplying and adding panels give.
    int32_t MaxPower() const;
};

}  // namespace Codebase::Data
