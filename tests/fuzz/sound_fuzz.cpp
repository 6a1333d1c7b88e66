// A sound bank file: loads (every clip it names decoded) or names itself in
// a data-file error. Its clips are the shipped ones beside it.

#include "Harness.h"
#include "platform/audio/SoundBank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "audio/Fuzz.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        fuzzing::LoadedOrDataFileError(file, [&] {
            const platform::SoundBank bank = platform::SoundBank::Load(box.AssetRoot().string(), file, 22050);
            for (size_t i = 0; i < bank.Size(); ++i) bank.Clip(static_cast<int32_t>(i)).Seconds();
        });
    });
    return 0;
}
