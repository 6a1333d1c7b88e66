/*
 * Exercises stored preferences against a test runtime's data folder, covering fallbacks, the
 * file's location and out-of-range numbers.
 */
#include "platform/save/Preferences.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TestRuntime.h"

using platform::Preferences;

namespace {

TEST(Preferences, ValuesAreSavedToTheDataFolderAndAMissingOrMistypedKeyAnswersTheFallback) {
    testsupport::TestRuntime first(HUBRUSH_TEST_ASSETS);
    EXPECT_FALSE(Preferences::HasKey("level id"));
    EXPECT_EQ(Preferences::GetInt("level id", 4), 4);
    Preferences::SetInt("level id", 7);
    Preferences::SetString("name", "Ada");
    EXPECT_TRUE(Preferences::HasKey("level id"));
    EXPECT_EQ(Preferences::GetInt("level id"), 7);
    // Reading with the wrong type gives the fallback in both directions, without converting 7 to
    // text.
    EXPECT_EQ(Preferences::GetInt("name", -1), -1) << "a text is not a number";
    EXPECT_EQ(Preferences::GetString("level id", "none"), "none");
    EXPECT_EQ(Preferences::GetString("name"), "Ada");
    EXPECT_EQ(Preferences::FilePath(), first.Get().PersistentDataPath() + "/preferences.json");
    EXPECT_TRUE(std::filesystem::exists(Preferences::FilePath()));
}

TEST(Preferences, ANumberOutsideThe32BitRangeReadsAsMissing) {
    testsupport::TestRuntime run(HUBRUSH_TEST_ASSETS);
    // An ofstream does not create folders, so this must exist before the file is written by hand.
    std::filesystem::create_directories(run.Get().PersistentDataPath());
    // A valid JSON number, but above 2147483647; it must not be truncated into some other level.
    std::ofstream(Preferences::FilePath()) << R"({"level id": 99999999999})";
    EXPECT_EQ(Preferences::GetInt("level id", 3), 3);
}

}  // namespace
