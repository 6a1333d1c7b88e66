/*
 * Reads the level order from the container file and turns an editor argument into a template path
 * relative to the asset root. Numbers and the empty argument go through the shipped list, which is
 * read again on each such call; other text is matched against the asset folder on disk. Both
 * routes end in a path of the same form or in an exception.
 */
#include "Main/Editor/LevelList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace fs = std::filesystem;

namespace Main::Editor {

std::vector<std::string> LevelList::Shipped(const std::string& assetRoot) {
    const std::string rel = "data/LevelsContainer.json";
    const nlohmann::json j = platform::ReadJsonFile((fs::path(assetRoot) / rel).string(), rel);
    // Always throws, so the code after each check can rely on the shape just tested.
    auto fail = [&](const std::string& path, const std::string& problem) {
        throw platform::DataFileError(rel, path, problem);
    };
    if (!j.is_object() || !j.contains("m_LevelsGroup") || !j["m_LevelsGroup"].is_array())
        fail("/m_LevelsGroup", "expected an array of level groups");
    std::vector<std::string> out;
    const auto& groups = j["m_LevelsGroup"];
    for (size_t g = 0; g < groups.size(); ++g) {
        // The JSON path carries the group index, so a bad second group is reported at
        // /m_LevelsGroup/1/_levels.
        const std::string at = "/m_LevelsGroup/" + std::to_string(g) + "/_levels";
        if (!groups[g].is_object() || !groups[g].contains("_levels") || !groups[g]["_levels"].is_array())
            fail(at, "expected an array of level templates");
        const auto& levels = groups[g]["_levels"];
        for (size_t i = 0; i < levels.size(); ++i) {
            if (!levels[i].is_object() || !levels[i].contains("template") || !levels[i]["template"].is_string())
                fail(at + "/" + std::to_string(i), "expected {\"template\": \"levels/<name>.json\"}");
            out.push_back(levels[i]["template"].get<std::string>());
        }
    }
    return out;
}

std::string LevelList::Resolve(const std::string& argument, const std::string& assetRoot) {
    // At most six digits count as a number, which keeps stoul within range; "1234567" is treated
    // as a path.
    const bool number = !argument.empty() && argument.size() <= 6 &&
                        std::all_of(argument.begin(), argument.end(), [](unsigned char c) { return std::isdigit(c); });
    if (argument.empty() || number) {
        const std::vector<std::string> levels = Shipped(assetRoot);
        // "2" gives n = 2 and so levels[1]. "0" fails the lower bound, and an empty list refuses
        // even the default 1.
        const size_t n = argument.empty() ? 1 : static_cast<size_t>(std::stoul(argument));
        if (n < 1 || n > levels.size())
            throw platform::ArgumentException("There is no level " + argument + ": the game ships levels 1.." +
                                              std::to_string(levels.size()) + ".");
        return levels[n - 1];
    }
    std::string rel = argument;
    // A path given from the repository or the asset folder itself.
    std::error_code ec;
    // With an error code these calls return an empty path on failure instead of throwing.
    const fs::path asGiven = fs::weakly_canonical(fs::path(argument), ec);
    const fs::path root = fs::weakly_canonical(fs::path(assetRoot), ec);
    if (asGiven.is_absolute() || argument.find('/') != std::string::npos) {
        const fs::path r = asGiven.lexically_relative(root);
        // With the root "assets", "assets/levels/Level2.json" becomes "levels/Level2.json". A
        // result that starts with ".." lies outside the root, so the argument is kept and tried as
        // relative to the assets.
        if (!r.empty() && *r.begin() != "..") rel = r.generic_string();
    }
    if (rel.find("..") != std::string::npos || fs::path(rel).is_absolute() || !fs::is_regular_file(fs::path(assetRoot) / rel, ec))
        throw platform::ArgumentException("'" + argument + "' is neither a level number nor a file under the assets (" +
                                          assetRoot + ").");
    return rel;
}

}  // namespace Main::Editor
