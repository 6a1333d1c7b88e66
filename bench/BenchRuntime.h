#pragma once
// A headless runtime with an empty scene for benchmarks, over the shipped
// assets, with the log kept off standard error.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Runtime.h"

namespace bench {

inline std::unique_ptr<platform::Runtime> MakeRuntime(const std::string& name = "hubrush-bench") {
    platform::RuntimeOptions o;
    o.assetRoot = HUBRUSH_SOURCE_ASSETS;
    o.dataDir = (std::filesystem::temp_directory_path() / name).string();
    auto rt = std::make_unique<platform::Runtime>(o);
    rt->GetLog().SetEcho(false);
    rt->LoadSceneFromJson("Bench", R"({"objects": []})");
    return rt;
}

}  // namespace bench
