/*
 * Checks how scene files on disk become scene names and build numbers. Each test gets a fresh
 * temporary asset folder with three scenes and one file that is no scene, and adds a build list
 * where it needs one. Without that list the sorted names supply the numbers; with it, the list's
 * order does.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/SceneCatalog.h"

using platform::SceneCatalog;

namespace {

// An asset folder of its own with a few scene files.
class SceneCatalogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes that run at the same time out of each
        // other's folders.
        root = std::filesystem::temp_directory_path() / ("hubrush-catalog-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers have to go first: a build list from an earlier run would change the numbering.
        std::filesystem::remove_all(root);
        for (const char* name : {"Main", "Loading", "examples/Cameras"}) Write(std::string("scenes/") + name + ".json", "{}");
        Write("scenes/notes.txt", "not a scene");
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    std::string Root() const { return root.string(); }
    std::filesystem::path root;
};

TEST_F(SceneCatalogTest, NamesAreTheSortedJsonFilesUnderScenesWithTheirSubfolders) {
    // The sort goes by character code, so the capitals L and M come before the lowercase e.
    EXPECT_EQ(SceneCatalog::Names(Root()), (std::vector<std::string>{"Loading", "Main", "examples/Cameras"}));
    EXPECT_TRUE(SceneCatalog::Names((root / "nothing").string()).empty());
}

TEST_F(SceneCatalogTest, TheBuildListNumbersTheScenesAndWithoutItTheNamesDo) {
    EXPECT_EQ(SceneCatalog::NameOfBuildIndex(Root(), 1), "Main");
    Write("settings/BuildScenes.json", R"({"scenes": ["examples/Cameras", "Main"]})");
    EXPECT_EQ(SceneCatalog::NameOfBuildIndex(Root(), 0), "examples/Cameras");
    EXPECT_EQ(SceneCatalog::NameOfBuildIndex(Root(), 1), "Main");
    // The list holds two scenes, so 0 and 1 are valid and 2 is the first index past the end.
    for (int bad : {-1, 2, 1000000})
        EXPECT_THROW(SceneCatalog::NameOfBuildIndex(Root(), bad), platform::ArgumentOutOfRangeException) << bad;
}

TEST_F(SceneCatalogTest, ABadBuildListNamesTheFileAndTheEntry) {
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {R"({"scenes": "Main"})", "BuildScenes.json: /scenes: expected an array of scene names"},
        {R"({"scenes": []})", "BuildScenes.json: /scenes: a build list holds 1 to 256 scenes"},
        {R"({"scenes": ["Main", 3]})", "BuildScenes.json: /scenes/1: expected a scene name, got 3"},
        {R"({"scenes": ["Main", "Gone"]})", "BuildScenes.json: /scenes/1: no scene file \"Gone\" under scenes/"},
    };
    for (const Case& k : cases) {
        // Opening the file for writing truncates it, so each case replaces the previous list.
        Write("settings/BuildScenes.json", k.text);
        try {
            SceneCatalog::BuildOrder(Root());
            // Reached only when the bad list was accepted without an exception.
            ADD_FAILURE() << k.text;
        } catch (const platform::DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
