// Project settings: load or name the file in a data-file error. Settings
// that load start a runtime with their window size and physics step, open
// their start scene as the game does, and run some frames.

#include "Harness.h"
#include "platform/core/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "settings/Project.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        platform::ProjectSettings s;
        if (!fuzzing::LoadedOrDataFileError(file, [&] { s = platform::ProjectSettings::Load(box.AssetRoot().string()); }))
            return;
        auto rt = box.MakeRuntime(s.windowWidth, s.windowHeight);
        rt->GetTime().SetFixedDeltaTime(s.fixedDeltaTime);
        try {
            rt->LoadSceneNow(s.startScene);
        } catch (const platform::ArgumentException& e) {
            // A start scene that does not exist is said so by name.
            if (std::string(e.what()).find("couldn't be loaded") == std::string::npos)
                fuzzing::Fail(std::string("opening the start scene: ") + e.what());
            return;
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("opening the start scene threw ") + platform::ExceptionTypeName(e) + ": " +
                          e.what());
        }
        fuzzing::RunFrames(*rt, 6);
    });
    return 0;
}
