/*
 * Turns elapsed seconds into whole frames for the mixer, skipped or mixed, and keeps the leftover
 * fraction for the next call.
 */
#include "platform/audio/NullAudioOutput.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace platform {

void NullAudioOutput::Advance(double seconds) {
    if (!mixer_ || paused_ || !(seconds > 0.0)) return;
    const double frames = std::min(seconds, kMaxAdvanceSeconds) * sampleRate_ + carry_;
    const double whole = std::floor(frames);
    // At 48000 Hz, 1/144 s is 333.33 frames: 333 run now and the third waits.
    carry_ = frames - whole;
    if (!mixing_) {
        block_.clear();
        mixer_->Skip(static_cast<int>(whole));
        return;
    }
    block_.assign(static_cast<size_t>(whole), 0.0f);
    mixer_->Render(block_.data(), static_cast<int>(block_.size()), 1);
    for (float s : block_) peak_ = std::max(peak_, std::fabs(s));
}

}  // namespace platform
