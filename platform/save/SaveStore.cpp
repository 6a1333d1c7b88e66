/*
 * Loads and saves keyed JSON records so that a failed step leaves an earlier copy to fall back on.
 * A load examines the main file and, unless that is good, the backup, handing the record to a
 * callback. A save merges one record into the document it found, writes the previous good bytes to
 * the backup, then replaces the main file through a temporary one. Read errors other than absence
 * or excess size surface as SaveDataError. SaveData hands out one shared store, or the override
 * that was set.
 */
#include "platform/save/SaveStore.h"

#include <cstring>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace platform {

namespace {

const std::string kSizeLimitText = "the 16 MiB limit for save files";
// 16 << 20 is 16777216 bytes. Changing the constant without the wording above stops the build.
static_assert(SaveStore::kMaxFileBytes == size_t{16} << 20, "the limit is named in messages");

std::string ErrorText(int err) { return std::strerror(err) + std::string(" (errno ") + std::to_string(err) + ")"; }

// "saves/a.json" gives "saves", "a.json" gives "." and "/a.json" gives "/". The root needs its own
// case because substr(0, 0) would be empty.
std::string ParentDirectory(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// One file as found on disk.
struct SaveStore::Candidate {
    enum class State { Missing, Good, Damaged } state = State::Missing;
    std::string bytes;
    nlohmann::json document;  // when Good
    std::string problem;      // when Damaged
};

SaveStore::SaveStore(FileLayer& files, Log* log) : files_(files), log_(log) {}

// Tries the injected log, then the current runtime's, then stderr, so the store can warn even when
// no runtime exists.
void SaveStore::Warn(const std::string& text) {
    if (log_) {
        log_->Warning(text);
    } else if (Runtime* rt = Runtime::CurrentOrNull()) {
        rt->GetLog().Warning(text);
    } else {
        std::fprintf(stderr, "Warning: %s\n", text.c_str());
    }
}

// Classifies one file and throws only when it cannot be read. With a null read the record under
// key is not checked, which suits a save that is about to replace it.
SaveStore::Candidate SaveStore::Examine(const std::string& path, const std::string& key, const RecordReader* read) {
    Candidate c;
    const int err = files_.ReadFile(path, c.bytes, kMaxFileBytes);
    if (err == ENOENT) return c;
    if (err == EFBIG) {
        c.state = Candidate::State::Damaged;
        c.problem = "larger than " + kSizeLimitText;
        return c;
    }
    // Unreadable is not damaged: the file may be fine, so it is left alone.
    if (err != 0) throw SaveDataError(path, "cannot be read: " + ErrorText(err));
    // With exceptions off, bad input yields a discarded value instead of a throw. An empty file
    // ends here too, as Damaged rather than Missing.
    c.document = nlohmann::json::parse(c.bytes, nullptr, /*allow_exceptions=*/false);
    if (c.document.is_discarded()) {
        c.state = Candidate::State::Damaged;
        c.problem = "not valid JSON";
        return c;
    }
    if (!JsonNestingFits(c.document)) {
        c.state = Candidate::State::Damaged;
        c.problem = "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels";
        return c;
    }
    if (!c.document.is_object()) {
        c.state = Candidate::State::Damaged;
        c.problem = std::string("expected an object of records, found ") + c.document.type_name();
        return c;
    }
    // A file without the key is still Good; the reader is simply not called. A record the reader
    // rejects marks the whole file as damaged, not just that key.
    if (read && c.document.contains(key)) {
        try {
            (*read)(c.document[key]);
        } catch (const std::exception& e) {
            c.state = Candidate::State::Damaged;
            c.problem = std::string("record does not fit its type: ") + e.what();
            return c;
        }
    }
    c.state = Candidate::State::Good;
    return c;
}

std::string SaveStore::MoveAside(const std::string& path) {
    std::string aside = path + ".damaged";
    // A rename replaces an existing target, so a free name is searched for first: ".damaged", then
    // ".damaged-2", ".damaged-3". Earlier damaged copies are thus kept.
    for (int n = 2; files_.Exists(aside); ++n) aside = path + ".damaged-" + std::to_string(n);
    if (int err = files_.Rename(path, aside)) throw SaveDataError(path, "is damaged and cannot be moved aside: " + ErrorText(err));
    if (int err = files_.SyncDirectory(ParentDirectory(path)))
        throw SaveDataError(path, "directory sync failed: " + ErrorText(err));
    return aside;
}

// May call read twice, first on the main file and then on the backup, so a reader must not leave
// partial results behind when it throws. A good main file that lacks the key ends the search
// without consulting the backup.
void SaveStore::LoadRecord(const std::string& key, const std::string& path, const RecordReader& read) {
    Candidate main = Examine(path, key, &read);
    if (main.state == Candidate::State::Good) return;

    std::string aside;
    if (main.state == Candidate::State::Damaged) aside = MoveAside(path);

    const std::string backupPath = BackupPath(path);
    Candidate backup = Examine(backupPath, key, &read);
    if (backup.state == Candidate::State::Good) {
        if (main.state == Candidate::State::Damaged) {
            Warn("Save file " + path + " is damaged (" + main.problem + "); kept it as " + aside +
                 " and loaded the backup " + backupPath + ".");
            // Put the good copy back in place; if that fails the backup still
            // serves the next load.
            try {
                // The damaged file has already been renamed away, so this writes to a free name.
                // The backup's bytes are copied exactly, not dumped again.
                WriteAtomically(path, backup.bytes);
            } catch (const SaveDataError& e) {
                Warn(std::string("Could not restore the save file from its backup: ") + e.what());
            }
        } else {
            Warn("Save file " + path + " is missing; loaded the backup " + backupPath + ".");
        }
        return;
    }
    if (backup.state == Candidate::State::Damaged) {
        const std::string backupAside = MoveAside(backupPath);
        Warn("Save backup " + backupPath + " is damaged (" + backup.problem + "); kept it as " + backupAside + ".");
    }
    // By now damaged copies of either file have been moved aside, so this error is raised once:
    // the next load finds neither file and leaves the caller's default.
    if (main.state == Candidate::State::Damaged)
        throw SaveDataError(path, "is damaged (" + main.problem + ") and has no good backup; kept it as " + aside);
    if (backup.state == Candidate::State::Damaged)
        throw SaveDataError(path, "is missing and its backup is damaged");
    // Neither file exists: the caller's default stands.
}

std::optional<nlohmann::json> SaveStore::LoadJson(const std::string& key, const std::string& path) {
    std::optional<nlohmann::json> out;
    // This reader copies any kind of value and so rejects none. If the key is absent it never runs
    // and out stays empty.
    LoadRecord(key, path, [&](const nlohmann::json& j) { out = j; });
    return out;
}

void SaveStore::SaveJson(const std::string& key, const nlohmann::json& record, const std::string& path) {
    const std::string dir = ParentDirectory(path);
    if (int err = files_.MakeDirectories(dir)) throw SaveDataError(path, "cannot create its directory: " + ErrorText(err));

    // The other keys of the file are kept; they come from the file, or from
    // its backup when the file is missing or damaged.
    Candidate main = Examine(path, key, nullptr);
    nlohmann::json document = nlohmann::json::object();
    std::optional<std::string> previousGood;
    if (main.state == Candidate::State::Good) {
        document = std::move(main.document);
        // These exact bytes become the next backup: saving 1 and then 2 under one key leaves 2 in
        // the file and 1 in the backup. In the other branch previousGood stays empty, so a backup
        // that may be the last good copy is not replaced here.
        previousGood = std::move(main.bytes);
    } else {
        if (main.state == Candidate::State::Damaged) {
            const std::string aside = MoveAside(path);
            Warn("Save file " + path + " is damaged (" + main.problem + "); kept it as " + aside + ".");
        }
        Candidate backup = Examine(BackupPath(path), key, nullptr);
        if (backup.state == Candidate::State::Good) document = std::move(backup.document);
    }
    document[key] = record;
    const std::string contents = document.dump(2) + "\n";
    // It could not be read back: refuse it before anything is touched.
    if (contents.size() > kMaxFileBytes)
        throw SaveDataError(path, "the record would make the file larger than " + kSizeLimitText + "; nothing was saved");

    // Backup first: the target is not touched until both copies are durable.
    if (previousGood) WriteAtomically(BackupPath(path), *previousGood);
    WriteAtomically(path, contents);
}

// The order matters: contents must reach the device before the rename, or a crash could leave the
// target name on an incomplete file. The temporary file sits beside the target, which keeps the
// rename within one directory.
void SaveStore::WriteAtomically(const std::string& path, const std::string& contents) {
    const std::string temp = TempPath(path);
    FileLayer::Handle handle = 0;
    bool open = false;
    // Does not return. Results of the clean-up calls are ignored so that the error reported is the
    // step that failed first.
    auto fail = [&](const char* step, int err) {
        if (open) files_.Close(handle);
        files_.Remove(temp);
        throw SaveDataError(path, std::string(step) + " failed: " + ErrorText(err));
    };
    if (int err = files_.Open(temp, handle)) fail("creating the temporary file", err);
    open = true;
    if (int err = files_.Write(handle, contents.data(), contents.size())) fail("writing", err);
    if (int err = files_.Flush(handle)) fail("flushing", err);
    if (int err = files_.Sync(handle)) fail("syncing", err);
    // Cleared before the call because a failed Close has still given up the handle; fail would
    // otherwise close it a second time.
    open = false;
    if (int err = files_.Close(handle)) fail("closing", err);
    if (int err = files_.Rename(temp, path)) fail("replacing the file", err);
    // The new file is in place; a failed directory sync only risks the rename
    // not surviving a power loss, so the old file may come back then.
    if (int err = files_.SyncDirectory(ParentDirectory(path)))
        throw SaveDataError(path, "directory sync failed: " + ErrorText(err));
}

namespace {
// Returns a reference to the pointer so that SetStore can assign through it. Being a local static,
// it is ready even when used during static initialisation.
SaveStore*& Override() {
    static SaveStore* store = nullptr;
    return store;
}
}  // namespace

SaveStore& SaveData::Store() {
    if (SaveStore* s = Override()) return *s;
    // Built on the first call that finds no override, with the system file layer and no log of its
    // own.
    static SaveStore defaultStore;
    return defaultStore;
}

// Only the pointer is kept: the caller still owns the store and must keep it alive until another
// is set.
void SaveData::SetStore(SaveStore* store) { Override() = store; }

}  // namespace platform
