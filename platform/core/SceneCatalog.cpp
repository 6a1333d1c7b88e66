/*
 * Finds scene files by walking the scenes folder and turns a build index into one of their names.
 * LoadScene asks NameOfBuildIndex, which asks BuildOrder, which uses Names either as the order
 * itself or to check the listed entries. Nothing is cached, so each call goes back to the disk.
 */
#include "platform/core/SceneCatalog.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace fs = std::filesystem;

std::vector<std::string> SceneCatalog::Names(const std::string& assetRoot) {
    std::vector<std::string> names;
    const fs::path root = fs::path(assetRoot) / "scenes";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return names;
    // The walk reports errors through ec instead of throwing; a failed step ends it, and the names
    // found so far are still returned.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), root, ec);
        rel.replace_extension();
        // Forward slashes on every platform, so a nested name matches the way the build list
        // spells it.
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> SceneCatalog::BuildOrder(const std::string& assetRoot) {
    const fs::path file = fs::path(assetRoot) / "settings" / "BuildScenes.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return Names(assetRoot);
    const std::string shown = file.string();
    const nlohmann::json j = ReadJsonFile(shown);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw DataFileError(shown, "/scenes", "expected an array of scene names");
    const nlohmann::json& list = j["scenes"];
    if (list.empty() || list.size() > kMaxBuildScenes)
        throw DataFileError(shown, "/scenes", "a build list holds 1 to " + std::to_string(kMaxBuildScenes) + " scenes");
    const std::vector<std::string> known = Names(assetRoot);
    std::vector<std::string> order;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = "/scenes/" + std::to_string(i);
        if (!list[i].is_string()) throw DataFileError(shown, at, "expected a scene name, got " + JsonPreview(list[i]));
        const std::string name = list[i].get<std::string>();
        // Relies on the sort at the end of Names. A name listed twice passes and gets two build
        // indices.
        if (!std::binary_search(known.begin(), known.end(), name))
            throw DataFileError(shown, at, "no scene file " + JsonPreview(list[i]) + " under scenes/");
        order.push_back(name);
    }
    return order;
}

std::string SceneCatalog::NameOfBuildIndex(const std::string& assetRoot, int index) {
    const std::vector<std::string> order = BuildOrder(assetRoot);
    // The negative test comes before the cast, which would turn -1 into a huge size_t. With no
    // scenes, every index throws.
    if (index < 0 || static_cast<size_t>(index) >= order.size())
        throw ArgumentOutOfRangeException("Scene build index " + std::to_string(index) + " is outside 0.." +
                                          std::to_string(static_cast<int>(order.size()) - 1));
    return order[static_cast<size_t>(index)];
}

void SceneCatalog::LoadScene(Runtime& runtime, int index) {
    runtime.LoadScene(NameOfBuildIndex(runtime.Options().assetRoot, index));
}

}  // namespace platform
