#pragma once
// The moments of a level that have a sound.

#include <cstdint>

namespace Main::Sound {

enum class SoundMoment : int32_t {
    PowerStep = 0,    // the held spawn power went up a step
    PanelGain = 1,    // a character went through a panel that raised its power
    PanelLoss = 2,    // ... or one that cut it
    ObstacleHit = 3,  // a character ran into an obstacle
    FightBlow = 4,    // a blow between two fighters
    HubStrike = 5,    // a hub lost health
    LevelWon = 6,
    LevelLost = 7,
};

inline constexpr int32_t kSoundMomentCount = 8;

// The moment's name as written in scene files ("PowerStep"); "?" for another value.
const char* SoundMomentName(SoundMoment moment);
// The bank's sound for the moment ("tick", "boom"); "" for another value.
const char* SoundMomentSound(SoundMoment moment);

}  // namespace Main::Sound
