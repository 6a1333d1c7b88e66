#pragma once
// The default sound device through SDL: SDL's audio thread calls back for
// each block and the mixer fills it there, off the frame's path. Float
// samples; the device's own rate and channel count are accepted.

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/audio/AudioOutput.h"

namespace platform {

class SdlAudioOutput : public AudioOutput {
public:
    // Opens the default device of the driver SDL picks (SDL_AUDIODRIVER
    // chooses one). nullptr and the reason in error when none opens.
    static std::unique_ptr<SdlAudioOutput> Open(int wantedRate, std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void Start(AudioMixer& mixer) override;
    void SetPaused(bool paused) override;
    bool IsNull() const override { return false; }
    std::string DriverName() const override { return driver_; }
    int SampleRate() const override { return spec_.freq; }
    int Channels() const override { return spec_.channels; }

    // Samples per channel per callback [~10 ms at 48 kHz]: short enough that
    // a sound starts within a frame of being played.
    static constexpr int kBlockFrames = 512;

private:
    SdlAudioOutput() = default;
    static void Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::string driver_;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace platform
