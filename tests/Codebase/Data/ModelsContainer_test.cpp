/*
 * Loads model sets through the asset store, first the four shipped ones and then broken ones
 * written to disk for the purpose. The good sets are read through the fixture's runtime. Each
 * broken set gets a temporary asset tree and a runtime of its own, and the error must carry both
 * the file name and the path of the field at fault.
 */
#include "Codebase/Data/ModelsContainer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Codebase/CharacterFolder/Character.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Exceptions.h"

namespace {

class ModelsContainerTest : public gametest::RuntimeTest {};

TEST_F(ModelsContainerTest, TheShippedSetsHoldATemplateAndFiveModelsEach) {
    for (const char* name : {"Characters/PlayerBrawlers", "Characters/PlayerKnights", "Characters/EnemyBrawlers",
                             "Characters/EnemyKnights"}) {
        auto& set = runtime->Assets().Load<Codebase::Data::ModelsContainer>(name);
        EXPECT_TRUE(set.MainModel()) << name;
        // This has to be an ASSERT, because the line below indexes element 4 and a shorter list
        // must end the test first.
        ASSERT_EQ(set.Models().size(), 5u) << name;
        EXPECT_FALSE(set.Models()[4].Name().empty());
    }
    EXPECT_EQ(Codebase::Data::Skin{}.Name(), "");
}

struct BadSet {
    const char* json;
    const char* path;
};

class BadModelsContainer : public ModelsContainerTest, public ::testing::WithParamInterface<BadSet> {};

TEST_P(BadModelsContainer, FailsNamingTheFileAndTheField) {
    // The fixture's environment is dropped before a second runtime is started on the temporary
    // tree.
    env.reset();
    // The process id keeps test processes running side by side apart. Cases in one process share
    // the path, so what an earlier one left is removed first.
    const auto dir = std::filesystem::temp_directory_path() / ("hubrush-sets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy(std::string(HUBRUSH_SOURCE_ASSETS) + "/templates", dir / "templates",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::string(HUBRUSH_SOURCE_ASSETS) + "/settings", dir / "settings",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::string(HUBRUSH_SOURCE_ASSETS) + "/materials", dir / "materials",
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(std::string(HUBRUSH_SOURCE_ASSETS) + "/data/animation", dir / "data" / "animation",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "data" / "Bad.json") << GetParam().json;
    // Declared before the runtime, so it is destroyed after it: the directory goes once nothing
    // runs on it, also when the test leaves early.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};
    testsupport::TestRuntime run(dir.string());
    try {
        run.Get().Assets().Load("Bad");
        FAIL() << "no error";
    } catch (const platform::DataFileError& e) {
        EXPECT_NE(e.File().find("Bad.json"), std::string::npos);
        EXPECT_EQ(e.JsonPath(), GetParam().path) << e.what();
    }
}

// The first two sets lack a main model and have an empty model list. In the third, entry 0 is good
// and entry 1 is null, so the expected path carries index 1.
INSTANTIATE_TEST_SUITE_P(
    Files, BadModelsContainer,
    ::testing::Values(
        BadSet{R"({"type": "Codebase.Data.ModelsContainer", "_models": [{"Model": {"template": "templates/Characters/Models/PlayerBrawler0.json"}}]})",
               "/_mainModels"},
        BadSet{R"({"type": "Codebase.Data.ModelsContainer", "_mainModels": {"template": "templates/Characters/Player.json", "component": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Player"}, "_models": []})",
               "/_models"},
        BadSet{R"({"type": "Codebase.Data.ModelsContainer", "_mainModels": {"template": "templates/Characters/Player.json", "component": "Codebase.CharacterFolder.CharacterStateSystemFolder.FinderFolder.Player"},
                   "_models": [{"Model": {"template": "templates/Characters/Models/PlayerBrawler0.json"}}, {"Model": null}]})",
               "/_models/1/Model"}));

}  // namespace
