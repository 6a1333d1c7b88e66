// A scene file: loads or names itself in a data-file error; a scene that
// loads then runs some frames, so values that load but break when used show.

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    box.PutAsset("scenes/Fuzz.json", fuzzing::Bytes(data, size));
    box.Run([&] {
        auto rt = box.MakeRuntime();
        if (fuzzing::LoadedOrDataFileError("scenes/Fuzz.json", [&] { rt->LoadSceneNow("Fuzz"); }))
            fuzzing::RunFrames(*rt, 6);
    });
    return 0;
}
