/*
 * Gives fuzz targets a private folder tree and stops the process when an input breaks the loader
 * contract. The first call to Sandbox::Get builds the tree, redirects the environment and installs
 * the save store, so it has to come before the engine is used. Two guards watch for stray changes:
 * GuardedFiles checks save-layer paths before acting on them, and Run compares snapshots of the
 * sandbox taken before and after an input. LoadedOrDataFileError and RunFrames turn unexpected
 * exceptions into the same abort through Fail.
 */
#include "Harness.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/save/SaveStore.h"

namespace fuzzing {

// abort skips the exit handlers, so the sandbox folder of a failed run stays on disk and can be
// examined.
void Fail(const std::string& what) {
    std::fprintf(stderr, "\nfuzz contract broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

namespace {

// Compares whole path components, so /x/data2 is not inside /x/data, as it would be in a string
// prefix test. Parent steps are resolved first: /x/data/../home becomes /x/home and is refused.
// The folder itself counts as inside. It is used as given, so it must already be absolute and
// normalized.
bool Inside(const fs::path& path, const fs::path& folder) {
    const fs::path p = fs::absolute(path).lexically_normal();
    auto f = folder.begin();
    auto q = p.begin();
    for (; f != folder.end(); ++f, ++q)
        if (q == p.end() || *q != *f) return false;
    return true;
}

// Forwards to the real file system; a change outside the data folder is a breach.
class GuardedFiles final : public platform::FileLayer {
public:
    explicit GuardedFiles(fs::path data) : data_(std::move(data)) {}

    // Reads and existence checks are passed on for any path; only changes are limited to the data
    // folder.
    int ReadFile(const std::string& p, std::string& out, size_t max) override { return real_.ReadFile(p, out, max); }
    bool Exists(const std::string& p) override { return real_.Exists(p); }
    // The comma runs Check first, and Fail does not return, so a breach stops the process before
    // the file is touched. Remove and MakeDirectories work the same way.
    int Open(const std::string& p, Handle& h) override { return Check(p, "creates"), real_.Open(p, h); }
    // Needs no path check, because the handle comes from an Open that has already passed one.
    int Write(Handle h, const char* d, size_t n) override { return real_.Write(h, d, n); }
    int Flush(Handle h) override { return real_.Flush(h); }
    // Durability is not under test here, and a sync costs milliseconds per input.
    int Sync(Handle h) override { return real_.Flush(h); }
    int Close(Handle h) override { return real_.Close(h); }
    // Both ends matter: the first check stops a file outside from being moved away, the second
    // stops one outside from being replaced.
    int Rename(const std::string& a, const std::string& b) override {
        Check(a, "renames");
        Check(b, "renames onto");
        return real_.Rename(a, b);
    }
    int SyncDirectory(const std::string&) override { return 0; }
    int Remove(const std::string& p) override { return Check(p, "removes"), real_.Remove(p); }
    int MakeDirectories(const std::string& d) override { return Check(d, "creates the folder"), real_.MakeDirectories(d); }

private:
    void Check(const std::string& path, const char* what) const {
        if (!Inside(path, data_)) Fail(std::string("the save layer ") + what + " '" + path + "', outside " + data_.string());
    }
    fs::path data_;
    platform::FileLayer& real_ = platform::FileLayer::System();
};

void SetEnv(const char* name, const fs::path& value) { ::setenv(name, value.c_str(), 1); }

}  // namespace

Sandbox& Sandbox::Get() {
    // Never destroyed: the save store and the exit handler use it to the end.
    static Sandbox* box = new Sandbox();
    return *box;
}

Sandbox::Sandbox() {
    // The temporary folder is looked up before TMPDIR is redirected below. The process id keeps
    // parallel fuzz processes apart, and the next line clears what an earlier process with the
    // same id left behind.
    root_ = fs::temp_directory_path() / ("hubrush-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    for (const char* d : {"data", "home", "tmp", "work"}) fs::create_directories(root_ / d);
    // The assets folder is missing from the list above because this copy creates it.
    fs::copy(HUBRUSH_FUZZ_ASSETS, assets_, fs::copy_options::recursive);
    SetEnv("HOME", root_ / "home");
    SetEnv("XDG_DATA_HOME", root_ / "home" / "share");
    SetEnv("XDG_CONFIG_HOME", root_ / "home" / "config");
    SetEnv("TMPDIR", root_ / "tmp");
    ::unsetenv("HUBRUSH_DATA_DIR");
    ::unsetenv("HUBRUSH_ASSETS");
    // Comes after the copy, so a relative source path there is still resolved against the original
    // working directory.
    fs::current_path(root_ / "work");
    files_ = std::make_unique<GuardedFiles>(data_);
    // The store keeps working on files_ until the process ends, which is why the sandbox holding
    // it must not be destroyed.
    static platform::SaveStore store(*files_);
    platform::SaveData::SetStore(&store);
    std::atexit([] {
        // Collecting the error here keeps a failed removal from throwing out of the exit handler,
        // which would terminate the process.
        std::error_code ec;
        fs::remove_all(Get().root_, ec);
    });
}

Sandbox::~Sandbox() = default;

platform::FileLayer& Sandbox::Files() { return *files_; }

// Call this before Run and not from inside its body: the asset folder is part of the snapshot, so
// a file written there during the run counts as a breach.
void Sandbox::PutAsset(const std::string& relative, std::string_view bytes) {
    const fs::path p = assets_ / relative;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write the input to " + p.string());
}

void Sandbox::RemoveAsset(const std::string& relative) {
    std::error_code ec;
    fs::remove(assets_ / relative, ec);
}

// One line per entry outside the data folder: path, kind, size, change time.
std::string Sandbox::Snapshot() const {
    std::vector<std::string> lines;
    for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == data_) {
            // Keeps the iterator from descending, so nothing below the data folder is listed
            // either.
            it.disable_recursion_pending();
            continue;
        }
        std::ostringstream line;
        // symlink_status describes a link itself and not its target, so replacing a file by a link
        // shows as a change.
        line << it->path().string() << ' ' << static_cast<int>(it->symlink_status().type());
        if (it->is_regular_file())
            line << ' ' << it->file_size() << ' ' << it->last_write_time().time_since_epoch().count();
        lines.push_back(line.str());
    }
    // Directory iteration has no fixed order; without sorting, two equal trees could give
    // different texts.
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const auto& l : lines) out += l + '\n';
    return out;
}

void Sandbox::Run(const std::function<void()>& body) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    const std::string before = Snapshot();
    body();
    const std::string after = Snapshot();
    if (after != before) {
        // Name the first entry that differs.
        size_t i = 0;
        while (i < before.size() && i < after.size() && before[i] == after[i]) ++i;
        // Steps back to the start of the line holding the first difference. With "a 1", "b 2"
        // before and "a 1", "c 3" after, i is 4, the newline before it is at 3, and the message
        // names "c 3". Searching from i - 1 keeps a newline at i itself from being taken as the
        // start.
        const size_t start = after.rfind('\n', i == 0 ? 0 : i - 1);
        const size_t from = start == std::string::npos ? 0 : start + 1;
        Fail("something outside the data folder changed: " + after.substr(from, after.find('\n', from) - from));
    }
}

std::unique_ptr<platform::Runtime> Sandbox::MakeRuntime(int screenWidth, int screenHeight) {
    platform::RuntimeOptions o;
    o.assetRoot = assets_.string();
    o.dataDir = data_.string();
    o.headless = true;
    o.screenWidth = screenWidth;
    o.screenHeight = screenHeight;
    auto rt = std::make_unique<platform::Runtime>(o);
    rt->GetLog().SetEcho(false);
    return rt;
}

bool LoadedOrDataFileError(const std::string& file, const std::function<void()>& load) {
    try {
        load();
        return true;
    } catch (const platform::DataFileError& e) {
        const std::string& named = e.File();
        // Accepts the name itself or a longer path ending in it after a slash: for a.json,
        // /x/a.json passes and ba.json does not. The size test comes first so that the
        // subtractions cannot wrap around.
        const bool names = named == file ||
                           (named.size() > file.size() && named.compare(named.size() - file.size(), file.size(), file) == 0 &&
                            named[named.size() - file.size() - 1] == '/');
        // A file the input refers to (a template, an asset) may be the one at fault.
        std::error_code ec;
        const bool namesAnother = !named.empty() && fs::is_regular_file(Sandbox::Get().AssetRoot() / named, ec);
        if (!names && !namesAnother) Fail("the data-file error names '" + named + "', not '" + file + "': " + e.what());
        if (e.Problem().empty()) Fail(std::string("the data-file error gives no problem: ") + e.what());
        return false;
    } catch (const std::exception& e) {
        // Fail does not return, so this branch and the next need no return value.
        Fail(std::string("loading ") + file + " threw " + platform::ExceptionTypeName(e) + ": " + e.what());
    } catch (...) {
        Fail("loading " + file + " threw something that is not an exception");
    }
}

void RunFrames(platform::Runtime& runtime, int frames, float frameTime) {
    for (int f = 0; f < frames; ++f) {
        try {
            runtime.Step(frameTime);
        } catch (const std::exception& e) {
            Fail(std::string("a frame threw ") + platform::ExceptionTypeName(e) + ": " + e.what());
        }
    }
}

}  // namespace fuzzing
