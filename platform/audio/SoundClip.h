#pragma once
// One decoded sound: mono float samples in [-1, 1] at the mixer's rate.
// Immutable once loaded, so the audio thread reads it without locks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SoundClip {
public:
    SoundClip(std::vector<float> samples, int sampleRate) : samples_(std::move(samples)), sampleRate_(sampleRate) {}

    // Reads a WAV file (any format SDL decodes) and converts it to mono float
    // at sampleRate; several channels are averaged. nullptr and a reason in
    // error when the file is missing, not a WAV, or longer than kMaxSeconds.
    static std::shared_ptr<const SoundClip> LoadWav(const std::string& path, int sampleRate, std::string& error);

    const std::vector<float>& Samples() const { return samples_; }
    int SampleRate() const { return sampleRate_; }
    size_t FrameCount() const { return samples_.size(); }
    double Seconds() const { return sampleRate_ > 0 ? static_cast<double>(samples_.size()) / sampleRate_ : 0.0; }

    // Short effects and jingles only: a longer file is refused rather than
    // held in memory for the whole run.
    static constexpr double kMaxSeconds = 10.0;

private:
    std::vector<float> samples_;
    int sampleRate_ = 0;
};

}  // namespace platform
