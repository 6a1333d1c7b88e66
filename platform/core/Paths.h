#pragma once
// Where files live: the asset root and the per-application data directory.

#include <string>

namespace platform {

class Paths {
public:
    // Environment variable that overrides the data directory.
    static constexpr const char* kDataDirVariable = "HUBRUSH_DATA_DIR";
    // Environment variable that overrides the asset root.
    static constexpr const char* kAssetRootVariable = "HUBRUSH_ASSETS";

    // explicitDir (from --data-dir) wins, then the environment, then SDL's
    // preference path. Created when missing; no trailing separator.
    static std::string ResolveDataDir(const std::string& explicitDir);
    // explicitRoot wins, then the environment, then an assets/ folder beside
    // or above the executable, then the source tree's assets/.
    static std::string ResolveAssetRoot(const std::string& explicitRoot);
    static std::string StripTrailingSeparator(std::string path);
};

}  // namespace platform
