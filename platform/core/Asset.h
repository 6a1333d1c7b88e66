#pragma once
// A data asset: loaded once per run by name from assets/, kept for the whole
// run (its state survives scene loads). Fields are set through the type's
// registration; OnLoad runs once, right after the fields are set.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Object.h"

namespace platform {

class LoadContext;

class Asset : public Object {
public:
    // Name it was loaded by ("LevelsData", "materials/Red").
    const std::string& AssetName() const { return assetName_; }
    const std::string& SourceFile() const { return sourceFile_; }

    // Creation hook; errors are logged and the asset stays loaded.
    virtual void OnLoad() {}
    // Reads the asset's fields; types with a format of their own override it.
    virtual void ReadJson(const nlohmann::json& j, LoadContext& ctx);

private:
    friend class AssetStore;
    std::string assetName_;
    std::string sourceFile_;
};

}  // namespace platform
