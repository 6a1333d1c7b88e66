// A save file, through the save store's load path: a record loads (or the
// default stands), or the file is kept aside as damaged and the error names
// it. What loads is saved and read back unchanged. With a good backup beside
// it, any file loads.

#include <optional>

#include <glm/glm.hpp>

#include "Harness.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/save/SaveStore.h"

namespace {

// A nested record, used in Progress both as one member and as a list element. The defaulted
// equality compares the double exactly, so a saved ratio must come back as the same number.
struct Entry {
    int64_t count = 0;
    double ratio = 0;
    bool operator==(const Entry&) const = default;
    static void Describe(platform::TypeBuilder<Entry>& t) { t.Field("count", &Entry::count).Field("ratio", &Entry::ratio); }
};

// Every kind of field a saved record of the game uses.
struct Progress {
    int32_t level = 1;
    float volume = 0.5f;
    bool sound = true;
    std::string name = "player";
    std::vector<int32_t> unlocked;
    std::vector<bool> seen;
    glm::vec3 spot{0.0f};
    Entry best;
    std::vector<Entry> history;
    bool operator==(const Progress&) const = default;
    static void Describe(platform::TypeBuilder<Progress>& t) {
        t.Field("level", &Progress::level)
            .Field("volume", &Progress::volume)
            .Field("sound", &Progress::sound)
            .Field("name", &Progress::name)
            .Field("unlocked", &Progress::unlocked)
            .Field("seen", &Progress::seen)
            .Field("spot", &Progress::spot)
            .Field("best", &Progress::best)
            .Field("history", &Progress::history);
    }
};

// The outer "Slot" is the key the target passes to the store. Only three of Progress's nine fields
// are present, so a backup with absent fields must load too.
const char* kGoodBackup = R"({"Slot": {"level": 4, "name": "backup", "unlocked": [1, 2]}})";

// Writes through the sandbox's own file layer, the one the store under test is given. The three
// calls report failure as a true value, and the chain stops at the first: a failed open leaves the
// handle unused.
void Write(const fuzzing::fs::path& p, std::string_view bytes) {
    std::string text(bytes);
    platform::FileLayer& files = fuzzing::Sandbox::Get().Files();
    files.MakeDirectories(p.parent_path().string());
    platform::FileLayer::Handle h = 0;
    if (files.Open(p.string(), h) || files.Write(h, text.data(), text.size()) || files.Close(h))
        fuzzing::Fail("cannot write " + p.string());
}

}  // namespace

PLATFORM_REGISTER_RECORD(Entry, "Fuzz.Entry")
PLATFORM_REGISTER_RECORD(Progress, "Fuzz.Progress")

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& box = fuzzing::Sandbox::Get();
    // The file name is the registered type name, "Fuzz.Progress", followed by the key "Slot".
    const auto file = box.DataDir() / "data" / "Fuzz.ProgressSlot.json";
    const std::string path = file.string();
    platform::Log log;
    log.SetEcho(false);
    platform::SaveStore store(box.Files(), &log);
    const Progress fallback;

    box.Run([&] {
        Write(file, fuzzing::Bytes(data, size));
        // Stays empty when the load throws, which ends this pass after the checks on the error.
        std::optional<Progress> got;
        try {
            got = store.LoadOrDefault("Slot", path, fallback);
        } catch (const platform::SaveDataError& e) {
            if (e.File() != path) fuzzing::Fail("the save error names '" + e.File() + "': " + e.what());
            // Both halves matter: the damaged bytes must have left the original path and must
            // still exist under the ".damaged" name.
            if (fuzzing::fs::exists(file) || !fuzzing::fs::exists(path + ".damaged"))
                fuzzing::Fail("a damaged file was not kept aside: " + std::string(e.what()));
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("loading a save file threw ") + platform::ExceptionTypeName(e) + ": " + e.what());
        }
        if (!got) return;
        try {
            store.Save("Slot", *got, path);
            Progress other = fallback;
            // Makes the second default differ from the first. If Save wrote nothing, the load
            // would hand back level -7, and a record with level 1 would not match it; with the
            // same default, the loss would go unseen.
            other.level = -7;
            if (!(store.LoadOrDefault("Slot", path, other) == *got)) fuzzing::Fail("a saved record read back differs");
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("saving what loaded threw ") + platform::ExceptionTypeName(e) + ": " + e.what());
        }
    });

    // The second pass writes the input again because the first may have moved it aside or saved
    // over it.
    box.Run([&] {
        Write(path + ".bak", kGoodBackup);
        Write(file, fuzzing::Bytes(data, size));
        try {
            // The result is dropped: either the file or its backup may supply the record, and the
            // check is that no exception comes out.
            store.LoadOrDefault("Slot", path, fallback);
        } catch (const std::exception& e) {
            fuzzing::Fail(std::string("a file with a good backup failed to load: ") + e.what());
        }
    });
    return 0;
}
