// A WAV clip: decodes, or gives no clip and a reason; never a crash, and a
// clip that decodes stays within the length limit.

#include "Harness.h"
#include "platform/audio/SoundClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "audio/fuzz.wav";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        for (int rate : {44100, 8000}) {
            std::string error;
            auto clip = platform::SoundClip::LoadWav((box.AssetRoot() / file).string(), rate, error);
            if (!clip && error.empty()) fuzzing::Fail("a clip was refused without a reason");
            if (clip && clip->Seconds() > platform::SoundClip::kMaxSeconds + 0.01)
                fuzzing::Fail("a decoded clip is longer than the limit: " + std::to_string(clip->Seconds()) + " s");
        }
    });
    return 0;
}
