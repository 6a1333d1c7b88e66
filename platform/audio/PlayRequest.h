#pragma once
// What the frame asks the mixer to start. The clip is owned by the audio
// system for the whole run, so the audio thread may hold the raw pointer.

#include <cstdint>

namespace platform {

class SoundClip;

struct PlayRequest {
    const SoundClip* clip = nullptr;
    // Linear gain before the master volume [Limit: 0..4].
    float gain = 1.0f;
    // Playback speed: 1 = as recorded, 2 = an octave up [Limit: 0.25..4].
    float pitch = 1.0f;
    // The sound's index in its bank (for statistics and tests).
    int32_t sound = -1;
};

}  // namespace platform
