#pragma once
// An output without a device: each frame it moves the voices on by the
// frame's length of audio on the calling thread, so voices start, play and
// end on the same schedule as with a device, deterministically for a given
// frame time. Nobody hears it, so it only mixes the samples into a buffer
// when asked to (SetMixing): tests that listen read the buffer.

#include <vector>

#include "platform/audio/AudioOutput.h"

namespace platform {

class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(int sampleRate = 48000) : sampleRate_(sampleRate) {}

    void Start(AudioMixer& mixer) override { mixer_ = &mixer; }
    // Mixes seconds of audio (plus the fraction carried from earlier calls).
    void Advance(double seconds) override;
    void SetPaused(bool paused) override { paused_ = paused; }
    bool IsNull() const override { return true; }
    std::string DriverName() const override { return "null"; }
    int SampleRate() const override { return sampleRate_; }
    int Channels() const override { return 1; }

    // Off by default: voices are moved on without their samples being read.
    void SetMixing(bool mixing) { mixing_ = mixing; }
    bool Mixing() const { return mixing_; }

    // The block mixed by the last Advance (mono); empty while not mixing.
    const std::vector<float>& LastBlock() const { return block_; }
    // Largest absolute sample mixed so far.
    float Peak() const { return peak_; }

    // One Advance mixes at most this many seconds (a stalled frame does not
    // make the null output allocate without bound).
    static constexpr double kMaxAdvanceSeconds = 0.25;

private:
    AudioMixer* mixer_ = nullptr;
    int sampleRate_;
    double carry_ = 0.0;
    std::vector<float> block_;
    float peak_ = 0.0f;
    bool paused_ = false;
    bool mixing_ = false;
};

}  // namespace platform
