// Data assets edited beside a level: fields by registration, undo, and a save
// that rewrites only the changed value of the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/AssetDocument.h"

using namespace platform::editor;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so files can be compared byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Works on a copy of one asset in a folder named after the process id, so saves leave the source
// assets alone and parallel runs do not collide.
class AssetDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("hubrush-assetdoc-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::copy_file(fs::path(HUBRUSH_SOURCE_ASSETS) / "data" / "LevelPowerSettings.json",
                      root_ / "data" / "LevelPowerSettings.json");
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

}  // namespace

TEST_F(AssetDocumentTest, ASavedEditChangesOnlyItsLineAndUndoGoesBack) {
    const std::string original = ReadText(root_ / "data" / "LevelPowerSettings.json");
    auto doc = AssetDocument::Open(root_.string(), "LevelPowerSettings");
    EXPECT_EQ(doc->File(), "data/LevelPowerSettings.json");
    EXPECT_EQ(doc->Text(), original);
    const Json values = doc->Values();
    for (const auto& f : doc->Type().fields) EXPECT_TRUE(values.contains(f.name)) << f.name;

    doc->Set("CharacterSpeed", 4.5);
    EXPECT_TRUE(doc->IsModified());
    // Save() returns its error text; empty means the file was written.
    ASSERT_EQ(doc->Save(), "");
    std::string expected = original;
    // The replaced text is 19 characters long: 16 for the quoted name, then the colon, the space
    // and the 3. If it were not found, replace would throw.
    expected.replace(expected.find("\"CharacterSpeed\": 3"), 19, "\"CharacterSpeed\": 4.5");
    EXPECT_EQ(ReadText(root_ / "data" / "LevelPowerSettings.json"), expected);
    EXPECT_FALSE(doc->IsModified());

    // Undo reaches back past the save and changes the document's text, with no new save.
    EXPECT_TRUE(doc->Undo());
    EXPECT_EQ(doc->Text(), original);
    EXPECT_TRUE(doc->Redo());
    EXPECT_THROW(doc->Set("NoSuchField", 1), platform::ArgumentException);
    EXPECT_THROW(AssetDocument::Open(root_.string(), "NoSuchAsset"), platform::DataFileError);
}
