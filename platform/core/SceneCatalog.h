#pragma once
// The scenes of an asset folder: every scenes/**/*.json, named by its path
// under scenes/ without the extension ("Main", "examples/Cameras"), and the
// build order that numbers them, from settings/BuildScenes.json:
//   {"scenes": ["Loading", "Main", ...]}
// Without that file the build order is the sorted list of names.

#include <string>
#include <vector>

namespace platform {

class Runtime;

class SceneCatalog {
public:
    // Longest build list [Limit: 1..kMaxBuildScenes entries].
    static constexpr size_t kMaxBuildScenes = 256;

    // Sorted; empty when the folder has no scenes.
    static std::vector<std::string> Names(const std::string& assetRoot);
    // Throws DataFileError (naming the file and entry) for a bad list or an
    // entry that names no scene file.
    static std::vector<std::string> BuildOrder(const std::string& assetRoot);
    // ArgumentOutOfRangeException outside 0..count-1.
    static std::string NameOfBuildIndex(const std::string& assetRoot, int index);
    // Requests the scene of that build index, at the end of the frame.
    static void LoadScene(Runtime& runtime, int index);
};

}  // namespace platform
