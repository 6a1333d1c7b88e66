/*
 * Translates a sound moment into text: its enumerator name, or the name of the sound that
 * SoundEvents::Play hands to the audio system. A new moment needs a case in both switches.
 */
#include "Main/Sound/SoundMoment.h"

namespace Main::Sound {

const char* SoundMomentName(SoundMoment moment) {
    switch (moment) {
        case SoundMoment::PowerStep: return "PowerStep";
        case SoundMoment::PanelGain: return "PanelGain";
        case SoundMoment::PanelLoss: return "PanelLoss";
        case SoundMoment::ObstacleHit: return "ObstacleHit";
        case SoundMoment::FightBlow: return "FightBlow";
        case SoundMoment::HubStrike: return "HubStrike";
        case SoundMoment::LevelWon: return "LevelWon";
        case SoundMoment::LevelLost: return "LevelLost";
    }
    // Reached only by a value without a case above, such as an unlisted number cast to the enum.
    return "?";
}

// These strings select what is played, so PowerStep asks for "tick"; they are separate from the
// names above.
const char* SoundMomentSound(SoundMoment moment) {
    switch (moment) {
        case SoundMoment::PowerStep: return "tick";
        case SoundMoment::PanelGain: return "whoosh_gain";
        case SoundMoment::PanelLoss: return "whoosh_loss";
        case SoundMoment::ObstacleHit: return "thud";
        case SoundMoment::FightBlow: return "clash";
        case SoundMoment::HubStrike: return "boom";
        case SoundMoment::LevelWon: return "win";
        case SoundMoment::LevelLost: return "lose";
    }
    return "";
}

}  // namespace Main::Sound
