/*
 * Decodes a WAV file through SDL into one mono float clip at the requested rate. Every failure
 * returns nullptr with a reason, and the length limit is checked before the conversion buffer is
 * allocated.
 */
#include "platform/audio/SoundClip.h"

#include <SDL.h>

#include <cstring>

namespace platform {

std::shared_ptr<const SoundClip> SoundClip::LoadWav(const std::string& path, int sampleRate, std::string& error) {
    if (sampleRate <= 0) {
        error = "the mixer has no sample rate";
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // Frees SDL's buffer on every return below, early or normal.
    struct Free {
        Uint8* p;
        ~Free() { SDL_FreeWAV(p); }
    } freeData{data};
    // Bytes per frame over all channels: 16-bit stereo gives 16 / 8 * 2 = 4. Zero would break the
    // division below.
    const int inFrameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (inFrameBytes <= 0 || spec.freq <= 0) {
        error = "the file has no samples";
        return nullptr;
    }
    if (static_cast<double>(length) / inFrameBytes / spec.freq > kMaxSeconds) {
        error = "longer than 10 seconds";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, sampleRate);
    if (built < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // When built is 0 the input already has the target format, and its bytes are used unchanged.
    const size_t outBytes = built == 1 ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(outBytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<const SoundClip>(std::move(samples), sampleRate);
}

}  // namespace platform
