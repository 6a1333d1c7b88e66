/*
 * Finds asset files under a root folder, builds the registered type each one names and keeps it by
 * name until the store is destroyed. Load and LoadResource return a stored asset first and
 * otherwise go through LoadFile. Reading fields can load further assets, so the names in progress
 * are kept in loading_ to catch cycles.
 */
#include "platform/core/AssetStore.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace fs = std::filesystem;

namespace platform {

AssetStore::AssetStore(Runtime& runtime, std::string assetRoot) : runtime_(runtime), root_(std::move(assetRoot)) {}

AssetStore::~AssetStore() {
    for (auto& [name, a] : assets_) a->MarkDead();
}

std::string AssetStore::Locate(const std::string& name) const {
    for (const char* folder : {"data/", "resources/", ""}) {
        std::string rel = std::string(folder) + name;
        // The length test guards the subtraction: "Red" has 3 characters, and 3 - 5 would wrap to
        // a huge position. A name already ending in .json is kept as it is.
        if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
        std::error_code ec;
        if (fs::is_regular_file(fs::path(root_) / rel, ec)) return rel;
    }
    return {};
}

Asset& AssetStore::Load(const std::string& name) {
    if (auto it = assets_.find(name); it != assets_.end()) return *it->second;
    // Refuses ".." anywhere in the name, which keeps lookups from climbing out of the root. Stored
    // names were answered above, before this test.
    if (name.empty() || name.find("..") != std::string::npos)
        throw ArgumentException("Bad asset name '" + name + "'.");
    const std::string rel = Locate(name);
    if (rel.empty()) throw ArgumentException("No asset named '" + name + "' under " + root_ + ".");
    return LoadFile(name, rel);
}

Asset* AssetStore::LoadResource(const std::string& path) {
    // The prefixed key is the one Load("resources/...") uses too, so both share one instance.
    const std::string key = "resources/" + path;
    if (auto it = assets_.find(key); it != assets_.end()) return it->second.get();
    std::string rel = key;
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
    std::error_code ec;
    if (path.find("..") != std::string::npos || !fs::is_regular_file(fs::path(root_) / rel, ec)) return nullptr;
    return &LoadFile(key, rel);
}

Asset& AssetStore::LoadFile(const std::string& name, const std::string& rel) {
    // If A refers to B and B back to A, loading_ holds A and B when A is asked for again, and the
    // load fails instead of recursing without end.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
        throw DataFileError(rel, "", "asset refers to itself through its references");
    const nlohmann::json j = ReadJsonFile((fs::path(root_) / rel).string(), rel);
    LoadContext ctx(&runtime_, rel);
    if (!j.is_object()) ctx.Fail("an asset file must hold a JSON object");
    if (!j.contains("type") || !j["type"].is_string()) {
        PathScope s(ctx, "type");
        ctx.Fail("missing asset type name");
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
    if (!info || info->kind != TypeKind::Asset || !info->createAsset) {
        PathScope s(ctx, "type");
        ctx.Fail("unknown asset type '" + typeName + "'");
    }
    std::unique_ptr<Asset> asset = info->createAsset();
    asset->assetName_ = name;
    asset->sourceFile_ = rel;
    asset->SetName(fs::path(name).filename().string());
    loading_.push_back(name);
    try {
        asset->ReadJson(j, ctx);
        // Deferred work belongs inside the try, so a failure there also drops the name from
        // loading_ and leaves nothing stored.
        ctx.RunDeferred();
    } catch (...) {
        loading_.pop_back();
        asset->MarkDead();
        throw;
    }
    loading_.pop_back();
    Asset& ref = *asset;
    // Stored before OnLoad, so the hook can look the asset up by name. The map holds pointers, so
    // references stay valid when it grows.
    assets_[name] = std::move(asset);
    // The creation hook runs once, at this first load.
    runtime_.InvokeGuarded(rel + ": OnLoad", [&ref] { ref.OnLoad(); });
    return ref;
}

// Does not run OnLoad or set a source file. An asset already held under the name is destroyed, so
// no reference to it may still be in use.
Asset& AssetStore::Adopt(const std::string& name, std::unique_ptr<Asset> asset) {
    if (!asset) throw ArgumentNullException("asset");
    asset->assetName_ = name;
    Asset& ref = *asset;
    assets_[name] = std::move(asset);
    return ref;
}

}  // namespace platform
