// The level checker on the shipped levels and on broken copies of one.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Main/Tools/LevelChecker.h"
#include "platform/core/Runtime.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;
using Main::Tools::LevelChecker;
using Main::Tools::LevelProblem;

namespace {

// The shipped assets with the broken levels beside the real ones, in a folder of the test's own.
class LevelCheckerTest : public ::testing::Test {
protected:
    // The copy is made once for the whole suite, while each test gets its own runtime on it. The
    // tests only read these files, so they can share them.
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder. A leftover folder with the same id is removed before copying.
        root_ = fs::temp_directory_path() / ("hubrush-level-check-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::copy(HUBRUSH_SOURCE_ASSETS, root_, fs::copy_options::recursive);
        // Comes after the first copy, because fs::copy creates only the last folder of the target
        // path and needs levels to exist.
        fs::copy(fs::path(HUBRUSH_TEST_ASSETS) / "levels" / "broken", root_ / "levels" / "broken",
                 fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    void SetUp() override { env_ = std::make_unique<testsupport::TestRuntime>(root_.string(), 3); }

    // The path is relative to the asset root that the runtime was given, here the temporary copy.
    std::vector<LevelProblem> Check(const std::string& level) {
        return LevelChecker(env_->Get()).CheckTemplate("levels/broken/" + level + ".json");
    }

    static inline fs::path root_;
    std::unique_ptr<testsupport::TestRuntime> env_;
};

TEST_F(LevelCheckerTest, TheShippedLevelsHaveNoProblem) {
    const auto problems = LevelChecker(env_->Get()).CheckContainer("data/LevelsContainer.json");
    // One failure per problem, so a single run lists them all.
    for (const auto& p : problems) ADD_FAILURE() << p.Line();
}

TEST_F(LevelCheckerTest, EachBrokenLevelNamesItsFileObjectAndProblem) {
    struct Case {
        const char* level;
        const char* object;  // empty: the file itself
        const char* words;
    };
    // The object must match exactly, while words may be any part of the message.
    const Case cases[] = {
        {"LowHubHealth", "Broken LowHubHealth/Enemy Hub", "health 3 is below 5"},
        {"DivisionByZero", "Broken DivisionByZero/Panel divideTwo", "divides by zero"},
        {"SwappedDelays", "Broken SwappedDelays/Enemy Hub", "min 5 s is above max 2 s"},
        {"UnreachableHub", "Broken UnreachableHub/Enemy Hub", "no path on the navigation mesh"},
        {"SpawnOffMesh", "Broken SpawnOffMesh/Player Target", "player's spawn point (30.0, 0.0, 10.5) is off"},
        {"MissingTemplate", "", "templates/Battle/NoSuchPanel.json"},
        {"EnemyBaseOneSlot", "Broken EnemyBaseOneSlot/Enemy Hub", "1 material slot(s)"},
    };
    for (const Case& c : cases) {
        const auto problems = Check(c.level);
        bool found = false;
        for (const auto& p : problems) {
            // Checked for every reported problem, also those the table does not expect. Further
            // problems are allowed as long as the expected one is among them.
            EXPECT_EQ(p.file, std::string("levels/broken/") + c.level + ".json");
            if (p.object == c.object && p.message.find(c.words) != std::string::npos) found = true;
        }
        // Gathers what was reported, so a failure shows the real messages beside the expected
        // words.
        std::string all;
        for (const auto& p : problems) all += "\n  " + p.Line();
        EXPECT_TRUE(found) << c.level << ": expected '" << c.words << "' at '" << c.object << "', got:" << all;
    }
}

}  // namespace
