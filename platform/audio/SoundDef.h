#pragma once
// How one named sound plays; filled from a sound bank file.

#include <string>

namespace platform {

struct SoundDef {
    std::string name;
    // WAV file, relative to the bank file's folder.
    std::string file;
    // Linear gain [Limit: 0..4].
    float volume = 1.0f;
    // Seconds after a start during which the same sound is not started
    // again [Limit: 0..10]; keeps a burst of identical events to one hit.
    float cooldown = 0.05f;
    // Each play's speed is 1 +- up to this [Limit: 0..0.5]: repeats of one
    // sound do not ring identical.
    float pitchVariation = 0.0f;
    // Each play's gain is cut by up to this fraction [Limit: 0..1].
    float volumeVariation = 0.0f;
};

}  // namespace platform
