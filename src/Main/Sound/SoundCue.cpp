/*
 * Holds the single callback that raisers and listeners share, created on first use.
 */
#include "Main/Sound/SoundCue.h"

namespace Main::Sound {

platform::Callback<SoundMoment>& SoundCue::Raised() {
    static platform::Callback<SoundMoment> raised;
    return raised;
}

}  // namespace Main::Sound
