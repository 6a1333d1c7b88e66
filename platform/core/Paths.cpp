/*
 * Picks the data directory and the asset root by trying sources in a fixed order and taking the
 * first that yields a path. Only the data directory is created; the asset root is just located.
 */
#include "platform/core/Paths.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Exceptions.h"

#ifndef HUBRUSH_SOURCE_ASSETS
#define HUBRUSH_SOURCE_ASSETS ""
#endif

namespace fs = std::filesystem;

namespace platform {

// A lone separator is kept, so "/" stays "/" while "/data//" becomes "/data".
std::string Paths::StripTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

std::string Paths::ResolveDataDir(const std::string& explicitDir) {
    std::string dir = explicitDir;
    if (dir.empty()) {
        // A variable set to nothing counts as unset.
        if (const char* env = std::getenv(kDataDirVariable); env && *env) dir = env;
    }
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("HubRush", "HubRush")) {
            dir = pref;
            SDL_free(pref);
        }
    }
    if (dir.empty()) throw InvalidOperationException("No persistent data directory is available.");
    dir = StripTrailingSeparator(dir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw InvalidOperationException("Cannot create the data directory '" + dir + "': " + ec.message());
    return dir;
}

std::string Paths::ResolveAssetRoot(const std::string& explicitRoot) {
    auto usable = [](const fs::path& p) {
        std::error_code ec;
        // A folder counts as an asset root only if it holds a scenes directory.
        return fs::is_directory(p / "scenes", ec);
    };
    if (!explicitRoot.empty()) return StripTrailingSeparator(explicitRoot);
    if (const char* env = std::getenv(kAssetRootVariable); env && *env) return StripTrailingSeparator(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/game/bin/app this tries /opt/game/bin/assets, /opt/game/assets, /opt/assets and
        // then /assets.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            if (usable(dir / "assets")) return (dir / "assets").string();
            // The parent of the root is the root itself, so without this the loop would not end.
            if (dir == dir.root_path()) break;
        }
    }
    if (usable(fs::current_path(ec) / "assets")) return (fs::current_path(ec) / "assets").string();
    return StripTrailingSeparator(HUBRUSH_SOURCE_ASSETS);
}

}  // namespace platform
