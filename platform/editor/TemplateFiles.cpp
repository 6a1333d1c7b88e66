/*
 * Loads template entries on demand and lists the JSON files beneath the asset root. Get keeps what
 * it loads in cache_, while List and AssetNames read the disk on each call and do not use that
 * cache.
 */
#include "platform/editor/TemplateFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace fs = std::filesystem;

namespace platform::editor {

const Json& TemplateFiles::Get(const std::string& path) {
    // Returned references stay valid while this object lives, because map entries do not move and
    // none is erased. A failed load stores nothing, so the next call tries again.
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    if (path.empty() || path.find("..") != std::string::npos || fs::path(path).is_absolute())
        throw ArgumentException("Bad template path '" + path + "'.");
    SceneDocument d = SceneDocument::FromFile((fs::path(root_) / path).string(), path);
    if (d.Kind() != DocumentKind::Template) throw DataFileError(path, "", "a template file holds one object entry");
    return cache_.emplace(path, d.Root()).first->second;
}

std::vector<std::string> TemplateFiles::List(const std::string& folder) const {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path base = fs::path(root_) / folder;
    if (!fs::is_directory(base, ec)) return out;
    // With the error code, a directory that cannot be read ends the walk instead of throwing, and
    // the files found so far are kept.
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            out.push_back(fs::relative(it->path(), root_, ec).generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> TemplateFiles::AssetNames(const std::string& folder,
                                                   const std::vector<std::string>& types) const {
    std::vector<std::string> out;
    for (const std::string& rel : List(folder)) {
        // With no types given, files are not opened, so broken ones are listed too.
        if (!types.empty()) {
            try {
                const nlohmann::json j = ReadJsonFile((fs::path(root_) / rel).string(), rel);
                if (!j.is_object() || !j.contains("type") || !j["type"].is_string() ||
                    std::find(types.begin(), types.end(), j["type"].get<std::string>()) == types.end())
                    continue;
            } catch (const Exception&) {
                continue;  // a broken file is not offered
            }
        }
        // "data/materials/Ground.json" becomes "materials/Ground". The result keeps the order of
        // the full paths, not of the shortened names.
        std::string name = rel.substr(0, rel.size() - 5);  // without ".json"
        // Names under data/ and resources/ are written without the folder.
        for (const char* prefix : {"data/", "resources/"})
            if (name.rfind(prefix, 0) == 0) name = name.substr(std::char_traits<char>::length(prefix));
        out.push_back(std::move(name));
    }
    return out;
}

}  // namespace platform::editor
