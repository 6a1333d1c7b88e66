/*
 * Saves text by filling a sibling file, the path plus ".saving", and renaming it over the target
 * only after the write, flush, sync and close have all succeeded.
 */
#include "platform/editor/TextFileWriter.h"

#include <cstring>
#include <filesystem>

#include "platform/save/FileLayer.h"

namespace platform::editor {

std::string WriteTextFileAtomically(const std::string& path, const std::string& text, const std::string& displayName) {
    FileLayer& fs = FileLayer::System();
    const std::string temp = path + ".saving";
    auto failed = [&](const char* step, int err) {
        fs.Remove(temp);
        return "cannot " + std::string(step) + " " + displayName + ": " + std::strerror(err);
    };
    FileLayer::Handle h = -1;
    if (int e = fs.Open(temp, h)) return failed("create a file beside", e);
    int e = fs.Write(h, text.data(), text.size());
    if (!e) e = fs.Flush(h);
    if (!e) e = fs.Sync(h);
    // Closed even after a failed write, so the handle is not leaked; an earlier error wins over
    // the one from closing.
    const int closed = fs.Close(h);
    if (!e) e = closed;
    if (e) return failed("write", e);
    if (int r = fs.Rename(temp, path)) return failed("replace", r);
    fs.SyncDirectory(std::filesystem::path(path).parent_path().string());
    return {};
}

}  // namespace platform::editor
