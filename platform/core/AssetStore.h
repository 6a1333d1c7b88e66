#pragma once
// Loads data assets by name, once per run. A name is looked up as
// data/<name>.json, then resources/<name>.json, then <name>.json under the
// asset root. Each file holds {"type": "<registered asset type>", fields...}.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"

namespace platform {

class Runtime;

class AssetStore {
public:
    AssetStore(Runtime& runtime, std::string assetRoot);
    ~AssetStore();

    const std::string& Root() const { return root_; }
    // Throws DataFileError for a bad file, ArgumentException for an unknown name.
    Asset& Load(const std::string& name);
    template <class T>
    T& Load(const std::string& name) {
        Asset& a = Load(name);
        if (auto* t = dynamic_cast<T*>(&a)) return *t;
        throw ArgumentException("Asset '" + name + "' is not of the requested type.");
    }
    // Resource loader: only assets/resources/<path>.json; nullptr when missing.
    Asset* LoadResource(const std::string& path);
    template <class T>
    T* LoadResource(const std::string& path) {
        return dynamic_cast<T*>(LoadResource(path));
    }
    bool IsLoaded(const std::string& name) const { return assets_.count(name) != 0; }
    // Adds an asset made in code (tests, generated content) under a name.
    Asset& Adopt(const std::string& name, std::unique_ptr<Asset> asset);
    std::string Locate(const std::string& name) const;

private:
    Asset& LoadFile(const std::string& name, const std::string& file);

    Runtime& runtime_;
    std::string root_;
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<std::string> loading_;
};

}  // namespace platform
