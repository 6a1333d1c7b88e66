// The build list of scenes (settings/BuildScenes.json): loads or names the
// file in a data-file error. A list that loads numbers every scene it names,
// and its first scene opens by number and runs a few frames.

#include "Harness.h"
#include "platform/core/SceneCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    const std::string file = "settings/BuildScenes.json";
    box.PutAsset(file, fuzzing::Bytes(data, size));
    box.Run([&] {
        const std::string root = box.AssetRoot().string();
        std::vector<std::string> order;
        if (!fuzzing::LoadedOrDataFileError(file, [&] { order = platform::SceneCatalog::BuildOrder(root); })) return;
        try {
            for (size_t i = 0; i < order.size(); ++i)
                if (platform::SceneCatalog::NameOfBuildIndex(root, static_cast<int>(i)) != order[i])
                    fuzzing::Fail("build index " + std::to_string(i) + " names another scene");
            if (order.empty()) return;
            auto rt = box.MakeRuntime();
            platform::SceneCatalog::LoadScene(*rt, 0);
            fuzzing::RunFrames(*rt, 3);
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("using a loaded build list threw: ") + e.what());
        }
    });
    return 0;
}
