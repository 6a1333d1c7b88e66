#pragma once
// Keyed records in named JSON files under the per-app data directory.
//
// A file holds one JSON object from key to record. Saving replaces the
// record of one key and keeps the others. Every write is atomic: the new
// file is written beside the target ("<file>.tmp"), flushed and synced,
// then renamed over the target and the directory synced, so after a crash
// the file is either the old or the new one. The previous good file is kept
// as "<file>.bak". A damaged file (unparsable, or a record that does not fit
// its type) is never overwritten: it is moved aside as "<file>.damaged"
// (then "-2", "-3", ...), and the backup is used instead, with a warning.
// A file larger than kMaxFileBytes is damaged too, and no save may make a
// file that large.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/LoadContext.h"
#include "platform/save/FileLayer.h"

namespace platform {

class Log;

// A save file that cannot be read or written. The message names the file
// and the failed step.
class SaveDataError : public Exception {
public:
    SaveDataError(std::string file, const std::string& problem)
        : Exception(file + ": " + problem), file_(std::move(file)) {}
    const char* TypeName() const noexcept override { return "SaveDataError"; }
    const std::string& File() const { return file_; }

private:
    std::string file_;
};

class SaveStore {
public:
    // log: where warnings go; null means the current runtime's log.
    explicit SaveStore(FileLayer& files = FileLayer::System(), Log* log = nullptr);

    // The record stored under key, or fallback when the file or the key does
    // not exist. Throws SaveDataError when the file cannot be read, or when
    // it is damaged and has no good backup (the damaged file is kept aside).
    template <class T>
    T LoadOrDefault(const std::string& key, const std::string& path, const T& fallback) {
        T result = fallback;
        LoadRecord(key, path, [&](const nlohmann::json& j) {
            T read = fallback;
            LoadContext ctx(nullptr, path);
            PathScope scope(ctx, key);
            FieldTraits<T>::Read(read, j, ctx);
            ctx.RunDeferred();
            result = std::move(read);
        });
        return result;
    }

    // Stores record under key, creating the file (and its directory) when
    // needed. Throws SaveDataError when any step fails; the file on disk is
    // then exactly what it was before.
    template <class T>
    void Save(const std::string& key, const T& record, const std::string& path) {
        nlohmann::json j;
        FieldTraits<T>::Write(record, j);
        SaveJson(key, j, path);
    }

    // The raw record; nothing when the file or the key does not exist.
    std::optional<nlohmann::json> LoadJson(const std::string& key, const std::string& path);
    void SaveJson(const std::string& key, const nlohmann::json& record, const std::string& path);

    // Largest save file read or written [Limit: 16 MiB]. A save file of a
    // phone game holds a few kilobytes; one beyond this was not written by
    // the game, and reading it whole would cost memory and time.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    static std::string BackupPath(const std::string& path) { return path + ".bak"; }
    static std::string TempPath(const std::string& path) { return path + ".tmp"; }

private:
    using RecordReader = std::function<void(const nlohmann::json&)>;
    struct Candidate;

    void LoadRecord(const std::string& key, const std::string& path, const RecordReader& read);
    Candidate Examine(const std::string& path, const std::string& key, const RecordReader* read);
    std::string MoveAside(const std::string& path);
    void WriteAtomically(const std::string& path, const std::string& contents);
    void Warn(const std::string& text);

    FileLayer& files_;
    Log* log_;
};

// The save store of the process, on the real file system; tests may swap it.
class SaveData {
public:
    static SaveStore& Store();
    // nullptr restores the default store.
    static void SetStore(SaveStore* store);

    template <class T>
    static T LoadOrDefault(const std::string& key, const std::string& path, const T& fallback) {
        return Store().LoadOrDefault(key, path, fallback);
    }
    template <class T>
    static void Save(const std::string& key, const T& record, const std::string& path) {
        Store().Save(key, record, path);
    }
};

}  // namespace platform
