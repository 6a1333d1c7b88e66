/*
 * Checks that asking for a save path builds it from the data directory, the record type's
 * registered name and the key, and creates the directory on the way.
 */
#include "Data/ObjectSaver.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "Engine/RuntimeFixture.h"
#include "Main/Level/LevelsData.h"

using ObjectSaverTest = gametest::RuntimeTest;

TEST_F(ObjectSaverTest, PathIsDataDirectoryPlusRecordTypeNamePlusKey) {
    ASSERT_FALSE(std::filesystem::exists(dataDir / "data"));
    const std::string path = Data::ObjectSaver::GetSavingPathFile<Main::Level::LevelsData::Data>("LevelsData.-1");
    // The type name and the key are joined with no separator, and the plus sign marks Data as
    // nested in LevelsData.
    EXPECT_EQ(path, runtime->PersistentDataPath() + "/data/Main.Level.LevelsData+DataLevelsData.-1.json");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "data"));
    EXPECT_EQ(Data::ObjectSaver::GetSavingPathDirectory(), runtime->PersistentDataPath() + "/data/");
    // Checked on every call: a directory removed while running comes back.
    std::filesystem::remove_all(dataDir / "data");
    Data::ObjectSaver::GetSavingPathFile<Main::Level::LevelsData::Data>("LevelsData.0");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "data"));
}

TEST_F(ObjectSaverTest, UnregisteredRecordTypeHasNoFileName) {
    // A local type has no registered name, so no path can be formed.
    struct Unnamed {};
    EXPECT_ANY_THROW(Data::ObjectSaver::GetSavingPathFile<Unnamed>("x"));
}
