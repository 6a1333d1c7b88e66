// A data asset file: loads (its creation hook runs) or names itself in a
// data-file error.

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    box.PutAsset("data/Fuzz.json", fuzzing::Bytes(data, size));
    box.Run([&] {
        auto rt = box.MakeRuntime();
        rt->LoadSceneFromJson("Empty", R"({"objects":[]})");
        if (fuzzing::LoadedOrDataFileError("data/Fuzz.json", [&] { rt->Assets().Load("Fuzz"); }))
            fuzzing::RunFrames(*rt, 2);
    });
    return 0;
}
