// Navigation settings: load or name the file in a data-file error. Settings
// that load bake the sandbox scene's mesh and move its agents some frames.

#include "Harness.h"
#include "platform/navigation/NavSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "settings/Navigation.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        platform::NavSettings s;
        if (!fuzzing::LoadedOrDataFileError(file, [&] { s.LoadFile((box.AssetRoot() / file).string()); })) return;
        auto rt = box.MakeRuntime();
        if (fuzzing::LoadedOrDataFileError("scenes/Sandbox.json", [&] { rt->LoadSceneNow("Sandbox"); }))
            fuzzing::RunFrames(*rt, 8);
    });
    return 0;
}
