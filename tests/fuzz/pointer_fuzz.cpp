// A pointer script: loads or names itself in a data-file error. One that
// loads drives the sandbox scene with its first events, frame by frame.

#include <algorithm>

#include "Harness.h"
#include "platform/core/ScriptedPointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "pointer.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        platform::ScriptedPointer script;
        const std::string path = (box.AssetRoot() / file).string();
        if (!fuzzing::LoadedOrDataFileError(file, [&] { script = platform::ScriptedPointer::FromFile(path); })) return;
        // The text entry reads the same bytes the same way.
        platform::ScriptedPointer fromText;
        if (!fuzzing::LoadedOrDataFileError(file, [&] {
                fromText = platform::ScriptedPointer::FromJsonText(std::string(fuzzing::Bytes(data, size)), file);
            }))
            fuzzing::Fail("the file loads but the same text does not");
        if (fromText.Events().size() != script.Events().size()) fuzzing::Fail("file and text give different events");

        auto rt = box.MakeRuntime();
        if (!fuzzing::LoadedOrDataFileError("scenes/Sandbox.json", [&] { rt->LoadSceneNow("Sandbox"); })) return;
        // Each distinct event frame once (frames may lie far apart).
        uint64_t last = 0;
        int frames = 0;
        for (const auto& e : script.Events()) {
            if (e.frame == last) continue;
            last = e.frame;
            script.Feed(e.frame, rt->GetPointer());
            fuzzing::RunFrames(*rt, 1);
            if (++frames == 40) break;
        }
    });
    return 0;
}
