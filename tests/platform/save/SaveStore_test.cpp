/*
 * Tests saving and loading of records under the failures a save file can meet: damage, refused
 * access, full disks, oversized files and power loss. Most tests run on real files in a folder of
 * their own, with one layer that fails a chosen step and an in-memory one for crashes. A save
 * keeps the previous file as ".bak", so the usual setup saves twice, damages the main file and
 * expects the older record back. Damaged bytes are expected beside it as ".damaged".
 */
#include "platform/save/SaveStore.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "MemoryFileLayer.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace {

// The defaults differ from the values the tests save, so a load that fell back to them is noticed.
struct Progress {
    int level = 1;
    std::string name = "none";
    static void Describe(platform::TypeBuilder<Progress>& t) {
        t.Field("level", &Progress::level);
        t.Field("name", &Progress::name);
    }
};

std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A real file layer that fails one chosen step with an errno.
class FaultyFiles : public platform::FileLayer {
public:
    // Steps count from 0, so -1 matches none and the layer then merely counts.
    int failStep = -1;
    int err = ENOSPC;
    int steps = 0;
    platform::FileLayer& real = platform::FileLayer::System();

    // The count rises whether or not the step fails, which lets a clean run measure how many steps
    // there are to fail.
    int Fault() { return steps++ == failStep ? err : 0; }
    // Reads, Exists and Remove are not counted: the faults hit the writing path, and the store can
    // still clean up after one.
    int ReadFile(const std::string& p, std::string& out, size_t max) override { return real.ReadFile(p, out, max); }
    bool Exists(const std::string& p) override { return real.Exists(p); }
    // The ?: form (a GNU extension) yields the left value when it is not zero, so the real call
    // runs only if no fault was injected.
    int Open(const std::string& p, Handle& h) override { return Fault() ?: real.Open(p, h); }
    int Write(Handle h, const char* d, size_t n) override { return Fault() ?: real.Write(h, d, n); }
    int Flush(Handle h) override { return Fault() ?: real.Flush(h); }
    int Sync(Handle h) override { return Fault() ?: real.Sync(h); }
    int Close(Handle h) override {
        const int f = Fault();
        // Closed even when a fault is reported, otherwise the many failing runs would leak file
        // descriptors.
        const int r = real.Close(h);  // the handle is released either way
        return f ?: r;
    }
    int Rename(const std::string& a, const std::string& b) override { return Fault() ?: real.Rename(a, b); }
    int SyncDirectory(const std::string& d) override { return Fault() ?: real.SyncDirectory(d); }
    int Remove(const std::string& p) override { return real.Remove(p); }
    int MakeDirectories(const std::string& d) override { return Fault() ?: real.MakeDirectories(d); }
};

class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run in parallel out of each other's
        // files.
        dir = std::filesystem::temp_directory_path() /
              ("hubrush-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        // The folder is not created here: saving has to create it, and a test checks that loading
        // does not.
        file = (dir / "data" / "Test.ProgressSlot.0.json").string();
        log.SetEcho(false);
        log.Subscribe([this](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Warning) warnings.push_back(m.text);
        });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Progress Load(platform::SaveStore& s, const std::string& key = "Slot.0") {
        return s.LoadOrDefault(key, file, Progress{});
    }
    std::vector<std::string> Siblings() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dir / "data")) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir;
    std::string file;
    platform::Log log;
    std::vector<std::string> warnings;
    // Declared after log because it takes its address, and members are built in declaration order.
    platform::SaveStore store{platform::FileLayer::System(), &log};
};

}  // namespace

PLATFORM_REGISTER_RECORD(Progress, "Test.Progress")

TEST_F(SaveStoreTest, MissingFileOrKeyYieldsTheDefaultAndWritesNothing) {
    // Unlike Progress's own defaults, so the result must be the caller's fallback and not a newly
    // built record.
    Progress fallback{7, "designer"};
    auto got = store.LoadOrDefault("Slot.0", file, fallback);
    EXPECT_EQ(got.level, 7);
    EXPECT_EQ(got.name, "designer");
    EXPECT_FALSE(std::filesystem::exists(dir));

    // Now the file exists but lacks the key, the second way to get the fallback.
    store.Save("Other", Progress{2, "x"}, file);
    EXPECT_EQ(store.LoadOrDefault("Slot.0", file, fallback).level, 7);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveStoreTest, SavingReplacesOneKeyAndKeepsTheOthers) {
    store.Save("Slot.0", Progress{2, "first"}, file);
    store.Save("Slot.1", Progress{5, "other"}, file);
    store.Save("Slot.0", Progress{3, "second"}, file);

    // A second store has seen none of the saves, so its values must come from the disk.
    platform::SaveStore fresh{platform::FileLayer::System(), &log};
    EXPECT_EQ(Load(fresh).level, 3);
    EXPECT_EQ(Load(fresh).name, "second");
    EXPECT_EQ(Load(fresh, "Slot.1").level, 5);
    // The previous good file is kept beside it; no temporary file is left.
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"Test.ProgressSlot.0.json", "Test.ProgressSlot.0.json.bak"}));
    auto backup = nlohmann::json::parse(ReadBytes(file + ".bak"));
    // The backup is the file as it was before the third save, when Slot.0 still had level 2.
    EXPECT_EQ(backup["Slot.0"]["level"], 2);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SaveStoreTest, DamagedFileIsKeptAsideAndTheBackupLoads) {
    // Flipping the top bit of one byte in ASCII text gives invalid UTF-8, so even a flip inside a
    // key counts as damage and not as a key that is merely missing. The wrong shape and the
    // unknown field are valid JSON that does not fit the record.
    const std::vector<std::pair<std::string, std::function<std::string(std::string)>>> damages = {
        {"truncated", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"empty", [](std::string) { return std::string(); }},
        {"bit flipped at the start", [](std::string s) { s[0] ^= 0x80; return s; }},
        {"bit flipped in a key", [](std::string s) { s[s.find("Slot")] ^= 0x80; return s; }},
        {"bit flipped near the end", [](std::string s) { s[s.size() - 3] ^= 0x80; return s; }},
        {"record of the wrong shape", [](std::string) { return std::string(R"({"Slot.0": {"level": "three"}})"); }},
        {"unknown field", [](std::string) { return std::string(R"({"Slot.0": {"lvl": 3}})"); }},
        {"not an object", [](std::string) { return std::string("[1, 2]"); }},
        // Readable, but too deep to write back (or quote) safely.
        {"another key nested 20,000 levels deep", [](std::string) {
             // Slot.0 itself is fine here, yet the other key makes the whole file count as
             // damaged, so level 2 is expected and not 3.
             return R"({"Slot.0": {"level": 3}, "Other": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(dir);
        warnings.clear();
        // After these two saves level 2 is in the backup and level 3 in the main file, so the
        // loaded level tells which one was used.
        store.Save("Slot.0", Progress{2, "old"}, file);
        store.Save("Slot.0", Progress{3, "new"}, file);
        const std::string damaged = damage(ReadBytes(file));
        WriteBytes(file, damaged);

        platform::SaveStore fresh{platform::FileLayer::System(), &log};
        Progress got = Load(fresh);
        EXPECT_EQ(got.level, 2);
        EXPECT_EQ(got.name, "old");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos);
        // Not lost: kept byte for byte; the good copy is back in place.
        EXPECT_EQ(ReadBytes(file + ".damaged"), damaged);
        // The first load put the good copy back, so this one finds a sound file and adds no
        // warning.
        EXPECT_EQ(Load(fresh).level, 2);
        EXPECT_EQ(warnings.size(), 1u);
    }
}

TEST_F(SaveStoreTest, SecondDamageDoesNotOverwriteTheFirstKeptFile) {
    store.Save("Slot.0", Progress{2, "a"}, file);
    store.Save("Slot.0", Progress{3, "b"}, file);
    WriteBytes(file, "first damage");
    Load(store);
    // The first load restored the file from the backup. The backup has to survive that, or the
    // load after this damage would raise.
    WriteBytes(file, "second damage");
    Load(store);
    EXPECT_EQ(ReadBytes(file + ".damaged"), "first damage");
    EXPECT_EQ(ReadBytes(file + ".damaged-2"), "second damage");
}

TEST_F(SaveStoreTest, DamagedFileWithoutBackupRaisesAndIsKept) {
    // A single save has no earlier file to keep, so there is no backup to fall back on.
    store.Save("Slot.0", Progress{2, "only"}, file);
    WriteBytes(file, "{\"Slot.0\": {\"lev");
    EXPECT_THROW(Load(store), platform::SaveDataError);
    EXPECT_EQ(ReadBytes(file + ".damaged"), "{\"Slot.0\": {\"lev");
    // A later save starts a fresh file and the damaged one stays aside.
    store.Save("Slot.0", Progress{4, "again"}, file);
    EXPECT_EQ(Load(store).level, 4);
    EXPECT_TRUE(std::filesystem::exists(file + ".damaged"));
}

TEST_F(SaveStoreTest, FailedWriteAtAnyStepRaisesAndLeavesTheFileByteIdentical) {
    store.Save("Slot.0", Progress{2, "old"}, file);
    store.Save("Slot.0", Progress{3, "current"}, file);
    const std::string before = ReadBytes(file);
    const std::string backupBefore = ReadBytes(file + ".bak");

    // Count the steps of one save, then fail each in turn.
    FaultyFiles counter;
    {
        platform::SaveStore s{counter, &log};
        // Saves the same record that is already there, so the file still equals the bytes in
        // before when the first failing case compares them.
        s.Save("Slot.0", Progress{3, "current"}, file);
    }
    const int steps = counter.steps;
    // Guards against loops that would pass because they had next to nothing to fail.
    ASSERT_GE(steps, 8);
    for (int err : {ENOSPC, EACCES, EIO}) {
        for (int step = 0; step < steps; ++step) {
            SCOPED_TRACE("errno " + std::to_string(err) + " at step " + std::to_string(step));
            // A new layer for each case, since its step count has to start at 0.
            FaultyFiles faulty;
            faulty.failStep = step;
            faulty.err = err;
            platform::SaveStore s{faulty, &log};
            const bool lastStep = step == steps - 1;  // the directory sync after the rename
            try {
                s.Save("Slot.0", Progress{9, "lost"}, file);
                ADD_FAILURE() << "the failure was not reported";
            } catch (const platform::SaveDataError& e) {
                EXPECT_NE(std::string(e.what()).find(file), std::string::npos);
            }
            // At the last step the rename has already happened, so the file may hold the new
            // record; the failure must still be reported because the change is not yet durable. At
            // the earlier steps the old file must be intact and the temporary one gone.
            if (!lastStep) {
                EXPECT_EQ(ReadBytes(file), before);
                EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
            }
            WriteBytes(file, before);  // undo a completed rename before the next case
            WriteBytes(file + ".bak", backupBefore);
        }
    }
}

TEST_F(SaveStoreTest, UnreadableFileRaisesAndIsLeftInPlace) {
    savetest::MemoryFileLayer mem;
    platform::SaveStore s{mem, &log};
    s.Save("Slot.0", Progress{2, "x"}, file);
    // A refused read says nothing about the contents, so it must not be treated as damage: no file
    // is set aside and no default is returned.
    mem.denyReads = EACCES;
    EXPECT_THROW(Load(s), platform::SaveDataError);
    // Saving one key needs the others from the existing file. Going on without reading them would
    // drop them.
    EXPECT_THROW(s.Save("Slot.0", Progress{3, "y"}, file), platform::SaveDataError);
    mem.denyReads = 0;
    EXPECT_EQ(Load(s).level, 2);
    EXPECT_FALSE(mem.Contents(file + ".damaged"));
}

// A valid save file of exactly `bytes` bytes: the record, then spaces.
std::string PaddedSave(int level, size_t bytes) {
    std::string s = R"({"Slot.0": {"level": )" + std::to_string(level) + "}}";
    // Trailing spaces are legal JSON whitespace, so only the size changes. The size must be at
    // least the record's length, or resize would cut the record off.
    s.resize(bytes, ' ');
    return s;
}

TEST_F(SaveStoreTest, AFileOverTheSizeLimitIsDamagedAndOneAtTheLimitLoads) {
    constexpr size_t limit = platform::SaveStore::kMaxFileBytes;
    struct Case {
        const char* what;
        size_t bytes;
        bool backup;
        int level;        // loaded; 0: raises
        bool keptAside;
    };
    // Level 7 comes from the padded file itself, 2 from the backup and 0 marks a raise. The limit
    // is inclusive: exactly that many bytes load, and one more is damage.
    const Case cases[] = {
        {"at the limit", limit, true, 7, false},
        {"one byte over, with a backup", limit + 1, true, 2, true},
        {"far over, with a backup", 3 * limit, true, 2, true},
        {"one byte over, no backup", limit + 1, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir);
        warnings.clear();
        store.Save("Slot.0", Progress{2, "backup"}, file);
        // The second save is what pushes level 2 into the backup.
        if (c.backup) store.Save("Slot.0", Progress{3, "current"}, file);
        else std::filesystem::remove(file + ".bak");
        const std::string big = PaddedSave(7, c.bytes);
        WriteBytes(file, big);

        if (c.level == 0) {
            try {
                Load(store);
                ADD_FAILURE() << "an oversized file without a backup loaded";
            } catch (const platform::SaveDataError& e) {
                EXPECT_NE(std::string(e.what()).find("16 MiB"), std::string::npos) << e.what();
            }
            // Once kept aside, the default stands.
            EXPECT_EQ(Load(store).level, Progress{}.level);
        } else {
            EXPECT_EQ(Load(store).level, c.level);
        }
        EXPECT_EQ(std::filesystem::exists(file + ".damaged"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(std::filesystem::file_size(file + ".damaged"), c.bytes) << "kept byte for byte";
            if (c.backup) {
                ASSERT_EQ(warnings.size(), 1u);
                EXPECT_NE(warnings[0].find("larger than the 16 MiB limit for save files"), std::string::npos)
                    << warnings[0];
                // The good copy is back in place.
                EXPECT_EQ(nlohmann::json::parse(ReadBytes(file))["Slot.0"]["level"], 2);
            }
        } else {
            EXPECT_TRUE(warnings.empty());
        }
    }
}

TEST_F(SaveStoreTest, ASaveThatWouldPassTheSizeLimitIsRefusedAndChangesNothing) {
    store.Save("Slot.0", Progress{2, "small"}, file);
    const std::string before = ReadBytes(file);
    // The name alone fills the limit, so with its quotes, keys and the existing record the file
    // must exceed it.
    Progress huge{3, std::string(platform::SaveStore::kMaxFileBytes, 'n')};
    try {
        store.Save("Slot.1", huge, file);
        ADD_FAILURE() << "an oversized save was reported as done";
    } catch (const platform::SaveDataError& e) {
        EXPECT_NE(std::string(e.what()).find("16 MiB"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ReadBytes(file), before);
    // Neither a backup nor a temporary file appears beside the save.
    EXPECT_EQ(Siblings(), (std::vector<std::string>{"Test.ProgressSlot.0.json"}));
    EXPECT_EQ(Load(store).name, "small");
}

TEST_F(SaveStoreTest, TheSystemLayerStopsReadingPastTheLimit) {
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "sized").string();
    struct Case {
        size_t bytes, limit;
        int err;
    };
    // Around the layer's 4096-byte read chunk and at zero.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, EFBIG}, Case{4096, 4096, 0}, Case{4097, 4096, EFBIG},
                          Case{4095, 4096, 0}, Case{10000, 5000, EFBIG}, Case{10000, 10000, 0}}) {
        SCOPED_TRACE(std::to_string(c.bytes) + " bytes, limit " + std::to_string(c.limit));
        WriteBytes(path, std::string(c.bytes, 'a'));
        // Old contents must go: on success they are replaced, and on EFBIG the string is left
        // empty rather than partly filled.
        std::string out = "stale";
        EXPECT_EQ(platform::FileLayer::System().ReadFile(path, out, c.limit), c.err);
        EXPECT_EQ(out.size(), c.err ? 0u : c.bytes);
    }
}

TEST(SaveStoreCrash, CrashAtEveryStepOfASaveLeavesTheOldOrTheNewRecord) {
    platform::Log log;
    log.SetEcho(false);
    const std::string file = "/save/data/Test.ProgressSlot.0.json";

    // Steps of one overwrite, counted on a clean run.
    int steps = 0;
    {
        savetest::MemoryFileLayer mem;
        platform::SaveStore s{mem, &log};
        // Two saves come first so that the counted one also has a main file and a backup to
        // replace.
        s.Save("Slot.0", Progress{1, "a"}, file);
        s.Save("Slot.0", Progress{2, "b"}, file);
        const int before = mem.Steps();
        s.Save("Slot.0", Progress{3, "c"}, file);
        steps = mem.Steps() - before;
    }
    ASSERT_GT(steps, 0);

    for (int history : {0, 1, 2}) {  // saves made before the interrupted one
        // The range includes steps itself, one past the last index, so the power also fails right
        // after a completed save.
        for (int step = 0; step <= steps; ++step) {
            SCOPED_TRACE("after " + std::to_string(history) + " saves, crash at step " + std::to_string(step));
            savetest::MemoryFileLayer mem;
            platform::SaveStore s{mem, &log};
            for (int i = 1; i <= history; ++i) s.Save("Slot.0", Progress{i, "old"}, file);
            // The earlier saves have already used up step numbers, so the fault is placed from the
            // current count on.
            mem.FailAt(mem.Steps() + step, savetest::MemoryFileLayer::Fault::Crash);
            try {
                // Whether this raises does not matter here; what counts is what can be loaded
                // after the crash.
                s.Save("Slot.0", Progress{10, "new"}, file);
            } catch (const platform::SaveDataError&) {
            }
            mem.Crash();

            // A new store on the same files stands for the program starting again.
            platform::SaveStore after{mem, &log};
            Progress got{};
            // The fallback has level 0, which no save writes. After one or two saves a result of 0
            // would mean the old record was lost, and the check below fails.
            ASSERT_NO_THROW(got = after.LoadOrDefault("Slot.0", file, Progress{0, "default"}));
            // Save number i writes level i, so the last finished save has the level history; with
            // none, the fallback's 0 is the old state.
            const int old = history == 0 ? 0 : history;
            EXPECT_TRUE(got.level == old || got.level == 10) << "loaded level " << got.level;
            // And the store still works afterwards.
            after.Save("Slot.0", Progress{11, "next"}, file);
            EXPECT_EQ(after.LoadOrDefault("Slot.0", file, Progress{}).level, 11);
        }
    }
}
