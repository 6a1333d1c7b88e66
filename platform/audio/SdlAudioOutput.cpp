#include "platform/audio/SdlAudioOutput.h"

#include <cstring>

#include "platform/audio/AudioMixer.h"

namespace platform {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int wantedRate, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = wantedRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioOutput::Fill;
    want.userdata = out.get();
    // SDL converts a device that wants another sample format; rate and
    // channels are taken as the device offers them.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &out->spec_,
                                       SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (out->device_ == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    out->driver_ = driver ? driver : "unknown";
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::Start(AudioMixer& mixer) {
    // The device opened paused: the callback cannot run before the mixer is set.
    mixer_ = &mixer;
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::SetPaused(bool paused) {
    if (mixer_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Fill(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    const int channels = out->spec_.channels > 0 ? out->spec_.channels : 1;
    const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
    if (!out->mixer_) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    out->mixer_->Render(reinterpret_cast<float*>(stream), frames, channels);
}

}  // namespace platform
