#pragma once
// The template files an edited document uses, read as ordered JSON once and
// kept while the editor runs, so the inspector can show what an instance
// inherits and a save can leave out what equals it.

#include <map>
#include <string>
#include <vector>

#include "platform/editor/SceneDocument.h"

namespace platform::editor {

class TemplateFiles {
public:
    explicit TemplateFiles(std::string assetRoot) : root_(std::move(assetRoot)) {}
    const std::string& AssetRoot() const { return root_; }

    // The object entry of "templates/Hub.json"; throws DataFileError for a
    // missing or bad file and ArgumentException for a path outside the assets.
    const Json& Get(const std::string& path);
    // Relative paths of the .json files under folder ("templates"), sorted.
    std::vector<std::string> List(const std::string& folder) const;
    // Names of the data assets under folder whose "type" is one of types
    // (empty: any), as references write them ("materials/Ground").
    std::vector<std::string> AssetNames(const std::string& folder, const std::vector<std::string>& types) const;

private:
    std::string root_;
    std::map<std::string, Json> cache_;
};

}  // namespace platform::editor
