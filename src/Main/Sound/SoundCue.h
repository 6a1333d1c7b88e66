#pragma once
// The game-wide notice point of sound moments: battle code raises a moment
// where it happens (SoundCue::Raise(SoundMoment::ObstacleHit)) without
// knowing who plays it; the scene's SoundEvents listens. Raising with no
// listener does nothing.

#include "Main/Sound/SoundMoment.h"
#include "platform/core/Callback.h"

namespace Main::Sound {

class SoundCue {
public:
    static void Raise(SoundMoment moment) { Raised().Invoke(moment); }
    // Listeners are engine objects subscribed by (target, member function);
    // a destroyed one is skipped.
    static platform::Callback<SoundMoment>& Raised();
};

}  // namespace Main::Sound
