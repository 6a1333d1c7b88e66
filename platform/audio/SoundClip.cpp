#include "platform/audio/SoundClip.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace platform {

namespace {

// A short clip file is at most this big; a longer one is refused before it is read.
constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

// Walks the RIFF chunks of a WAV file and refuses one whose chunk sizes
// claim more bytes than the file holds, so a tiny file can never make the
// decoder ask for gigabytes.
bool CheckChunks(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::uintmax_t>(in.tellg());
    if (size > kMaxFileBytes) {
        error = "larger than 16 MiB";
        return false;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    };
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    for (size_t at = 12; at + 8 <= size;) {
        const uint64_t length = u32(at + 4);
        if (length > size - at - 8) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) + "' claims " +
                    std::to_string(length) + " bytes but the file has " + std::to_string(size - at - 8) + " left";
            return false;
        }
        at += 8 + static_cast<size_t>(length) + (length & 1u);  // chunks are padded to even lengths
    }
    return true;
}

}  // namespace

std::shared_ptr<const SoundClip> SoundClip::LoadWav(const std::string& path, int sampleRate, std::string& error) {
    if (sampleRate <= 0) {
        error = "the mixer has no sample rate";
        return nullptr;
    }
    if (!CheckChunks(path, error)) return nullptr;
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    struct Free {
        Uint8* p;
        ~Free() { SDL_FreeWAV(p); }
    } freeData{data};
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
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t outBytes = built == 1 ? static_cast<size_t>(cvt.len_cvt) : length;
    std::vector<float> samples(outBytes / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return std::make_shared<const SoundClip>(std::move(samples), sampleRate);
}

}  // namespace platform
