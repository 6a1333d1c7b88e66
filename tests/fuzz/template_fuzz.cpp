// A template file: loads or names itself in a data-file error; a template
// that loads is copied into a scene twice, and the scene runs some frames.

#include "Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "templates/Fuzz.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        auto rt = box.MakeRuntime();
        rt->LoadSceneFromJson("Empty", R"({"objects":[]})");
        if (!fuzzing::LoadedOrDataFileError(file, [&] { rt->Templates().Get(file); })) return;
        try {
            rt->CopyTemplate(file, {0, 0, 0}, glm::quat(1, 0, 0, 0));
            rt->CopyTemplate(file, {2, 0, 1}, glm::quat(0, 0, 1, 0));
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("copying a loaded template threw: ") + e.what());
        }
        fuzzing::RunFrames(*rt, 6);
    });
    return 0;
}
