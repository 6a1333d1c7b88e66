// Physics settings: load or name the file in a data-file error. Settings
// that load run the sandbox scene (bodies, colliders, queries) some frames.

#include "Harness.h"
#include "platform/physics/PhysicsSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "settings/Physics.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        platform::PhysicsSettings s;
        if (!fuzzing::LoadedOrDataFileError(file, [&] { s.LoadFile((box.AssetRoot() / file).string()); })) return;
        auto rt = box.MakeRuntime();
        if (fuzzing::LoadedOrDataFileError("scenes/Sandbox.json", [&] { rt->LoadSceneNow("Sandbox"); }))
            fuzzing::RunFrames(*rt, 8);
    });
    return 0;
}
