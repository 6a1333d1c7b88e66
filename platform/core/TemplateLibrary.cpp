/*
 * Loads a template on the first request for its path and returns the same root on later ones. Get
 * tries the cache, checks the path, refuses a path already being built, and only then reads the
 * file and builds the tree.
 */
#include "platform/core/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Runtime.h"

namespace fs = std::filesystem;

namespace platform {

TemplateLibrary::~TemplateLibrary() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) it->reset();
}

SceneObject& TemplateLibrary::Get(const std::string& path) {
    if (auto it = roots_.find(path); it != roots_.end()) return *it->second;
    if (path.empty() || path.find("..") != std::string::npos || fs::path(path).is_absolute())
        throw ArgumentException("Bad template path '" + path + "'.");
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw DataFileError(path, "", "template contains itself");
    const nlohmann::json j = ReadJsonFile((fs::path(runtime_.Assets().Root()) / path).string(), path);
    LoadContext ctx(&runtime_, path);
    // Listed while its build runs, so a nested Get for the same path throws instead of recursing
    // without end. Both exits below must remove it.
    loading_.push_back(path);
    BuiltTree tree;
    try {
        tree = ObjectBuilder::BuildOne(runtime_, j, ctx, true);
    } catch (...) {
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    SceneObject* root = tree.roots.front();
    // Reached only after a complete build, so a failed template leaves nothing cached. Moving the
    // owning pointers leaves root valid.
    for (auto& o : tree.objects) objects_.push_back(std::move(o));
    roots_[path] = root;
    return *root;
}

}  // namespace platform
