/*
 * Puts the shared power settings into the dependency container and derives the two power caps from
 * a level count times the power per model step. The caps are worked out on each call, so a changed
 * field counts at once.
 */
#include "Codebase/Data/LevelPowerSettings.h"

#include "Engine/DI/DIContainer.h"

namespace Codebase::Data {

namespace {
// Designer values multiply in 32 bits; wrap-around like the game's other int arithmetic.
int32_t Product32(int32_t a, int32_t b) {
    // Unsigned multiplication wraps modulo 2^32, where signed overflow would be undefined: 65536
    // times 65536 gives 0, while -2 times 10 still gives -20.
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
}  // namespace

void LevelPowerSettings::Describe(platform::TypeBuilder<LevelPowerSettings>& t) {
    t.Field("MaxSpawnLevel", &LevelPowerSettings::MaxSpawnLevel)
        .Field("MaxLevel", &LevelPowerSettings::MaxLevel)
        .Field("TimeBetweenIncrease", &LevelPowerSettings::TimeBetweenIncrease)
        .Field("AddedForce", &LevelPowerSettings::AddedForce)
        .Field("CharacterSpeed", &LevelPowerSettings::CharacterSpeed)
        .Field("AnimationSpeed", &LevelPowerSettings::AnimationSpeed)
        .Field("StepChangeLevel", &LevelPowerSettings::StepChangeLevel)
        .Field("ScaleCurve", &LevelPowerSettings::ScaleCurve);
}

// LevelInitializer::Initialize looks this registration up, so it has to happen before a level is
// initialized.
void LevelPowerSettings::Inject() { Engine::DI::DIContainer::RegisterAsSingle<LevelPowerSettings>(this); }

// With MaxSpawnLevel 5 and StepChangeLevel 10 the cap is 50.
int32_t LevelPowerSettings::MaxSpawnPower() const { return Product32(MaxSpawnLevel, StepChangeLevel); }
int32_t LevelPowerSettings::MaxPower() const { return Product32(MaxLevel, StepChangeLevel); }

}  // namespace Codebase::Data

PLATFORM_REGISTER_ASSET(Codebase::Data::LevelPowerSettings, "Codebase.Data.LevelPowerSettings")
