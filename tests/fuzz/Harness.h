#pragma once
// Shared by the loader fuzz targets: a private sandbox per process and the
// contract every loader keeps with outside input.
//
// Contract: a file either loads, or ends in the engine's DataFileError naming
// that file; never a crash, a sanitizer report, an escaping exception of
// another kind, a hang (libFuzzer's -timeout), or a write outside the data
// folder. A breach calls Fail, which aborts so libFuzzer keeps the input.
//
// Sandbox layout (under $TMPDIR/hubrush-fuzz-<pid>/, removed at exit):
//   assets/  a copy of the shipped asset folder; targets place their input here
//   data/    the data folder of every runtime, emptied before each input
//   home/, tmp/, work/  HOME (and the XDG folders), TMPDIR and the working
//            directory, so a default location also lands inside the sandbox
// Everything outside data/ must be byte-for-byte unchanged after an input,
// and every write through the save layer must name a path inside data/.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/save/FileLayer.h"

namespace fuzzing {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what);

class Sandbox {
public:
    // Created on first use.
    static Sandbox& Get();

    const fs::path& AssetRoot() const { return assets_; }
    const fs::path& DataDir() const { return data_; }

    // Writes bytes to assets/<relative>, where the loader under test reads them.
    void PutAsset(const std::string& relative, std::string_view bytes);
    // Removes assets/<relative> (a file an input may have added).
    void RemoveAsset(const std::string& relative);

    // Runs one input: the data folder is emptied first, and afterwards
    // nothing outside it may have changed.
    void Run(const std::function<void()>& body);

    // The real file system, refusing (as a breach) any change to a path
    // outside the data folder. The process's save store uses it.
    platform::FileLayer& Files();

    // A headless runtime over the sandbox's assets and data folder, its log
    // silent (inputs make it say a lot).
    std::unique_ptr<platform::Runtime> MakeRuntime(int screenWidth = 540, int screenHeight = 960);

    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

private:
    Sandbox();
    ~Sandbox();
    std::string Snapshot() const;

    fs::path root_, assets_, data_;
    std::unique_ptr<platform::FileLayer> files_;
};

// Runs load. A DataFileError naming file (its path relative to the asset
// folder, or the end of an absolute one), or another file of the asset folder
// that the input refers to, passes; any other exception fails.
// True when it loaded.
bool LoadedOrDataFileError(const std::string& file, const std::function<void()>& load);

// Steps the runtime; the engine keeps component errors inside the frame, so
// anything that leaves Step is a breach.
void RunFrames(platform::Runtime& runtime, int frames, float frameTime = 1.0f / 60.0f);

inline std::string_view Bytes(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
