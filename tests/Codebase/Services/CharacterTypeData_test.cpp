/*
 * Checks how the asset that holds the model sets picks one for the player and one for the enemy.
 * The first request draws an index from the runtime's seeded random source and stores it, and
 * later requests return the same set even after another scene is loaded. The tests also cover an
 * index given in the data file, an empty list of sets and an index out of range.
 */
#include "Codebase/Services/CharacterTypeData.h"

#include <fstream>

#include "Codebase/Services/ICharacterModelsService.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Exceptions.h"

namespace {

using Codebase::Services::CharacterTypeData;

class CharacterTypeDataTest : public gametest::RuntimeTest {};

TEST_F(CharacterTypeDataTest, EachSideChoosesOnceAndKeepsItsSetAcrossSceneLoads) {
    auto& data = runtime->Assets().Load<CharacterTypeData>("CharacterTypeData");
    // A negative index means that no choice has been made yet.
    ASSERT_LT(data.PlayerIndex(), 0);
    auto player = data.GetPlayerModel();
    auto enemy = data.GetEnemyModel();
    ASSERT_TRUE(player);
    ASSERT_TRUE(enemy);
    EXPECT_GE(data.PlayerIndex(), 0);
    runtime->LoadSceneFromJson("Next", R"({"objects": []})");
    // Repeated so that a fresh draw on each call would almost surely show up as a different set.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(data.GetPlayerModel() == player);
        EXPECT_TRUE(data.GetEnemyModel() == enemy);
    }
    data.Inject();
    auto* service = Engine::DI::DIContainer::GetAsSingle<Codebase::Services::ICharacterModelsService>();
    EXPECT_EQ(service, static_cast<Codebase::Services::ICharacterModelsService*>(&data));
    // The asset belongs to this test's runtime, so the container must not keep pointing at it
    // afterwards.
    Engine::DI::DIContainer::ResetSingleton<Codebase::Services::ICharacterModelsService>();
}

TEST_F(CharacterTypeDataTest, TheChoiceComesFromTheSeededRandomSource) {
    std::vector<int32_t> picks;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        testsupport::TestRuntime run(HUBRUSH_SOURCE_ASSETS, seed);
        auto& data = run.Get().Assets().Load<CharacterTypeData>("CharacterTypeData");
        data.GetPlayerModel();
        // A second runtime with the same seed loads its own copy of the asset with no choice made,
        // so equal indices come from the seed and not from a stored value.
        testsupport::TestRuntime again(HUBRUSH_SOURCE_ASSETS, seed);
        auto& same = again.Get().Assets().Load<CharacterTypeData>("CharacterTypeData");
        same.GetPlayerModel();
        EXPECT_EQ(same.PlayerIndex(), data.PlayerIndex());
        picks.push_back(data.PlayerIndex());
    }
    EXPECT_NE(std::count(picks.begin(), picks.end(), 0), 0) << "both sets get chosen";
    EXPECT_NE(std::count(picks.begin(), picks.end(), 1), 0);
}

TEST_F(CharacterTypeDataTest, AnIndexSetInTheFileIsUsedAndOneBeyondTheSetsNamesTheField) {
    env.reset();
    // The process id keeps test processes running side by side out of each other's folders.
    const auto dir = std::filesystem::temp_directory_path() / ("hubrush-types-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy(std::string(HUBRUSH_SOURCE_ASSETS), dir, std::filesystem::copy_options::recursive |
                                                                      std::filesystem::copy_options::overwrite_existing);
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the asset is loaded.
    std::ofstream(dir / "data" / "Preset.json") << R"({"type": "Codebase.Services.CharacterTypeData",
        "_playerModels": [{"asset": "Characters/PlayerBrawlers"}, {"asset": "Characters/PlayerKnights"}],
        "_playerIndex": 1, "_enemyModels": []})";
    // With one set the sole valid index is 0, so 1 is the first value out of range.
    std::ofstream(dir / "data" / "Beyond.json") << R"({"type": "Codebase.Services.CharacterTypeData",
        "_playerModels": [{"asset": "Characters/PlayerBrawlers"}], "_playerIndex": 1})";
    // Declared before the runtime, so it is destroyed after it: the folder is removed once nothing
    // loads from it, even when the test leaves early.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{dir};
    testsupport::TestRuntime run(dir.string());
    auto& preset = run.Get().Assets().Load<CharacterTypeData>("Preset");
    EXPECT_EQ(preset.GetPlayerModel().Get(), &run.Get().Assets().Load<Codebase::Data::ModelsContainer>("Characters/PlayerKnights"));
    EXPECT_FALSE(preset.GetEnemyModel()) << "no set offered";
    try {
        run.Get().Assets().Load("Beyond");
        FAIL() << "no error";
    } catch (const platform::DataFileError& e) {
        EXPECT_NE(e.File().find("Beyond.json"), std::string::npos);
        // The error points at the field inside the file, so a wrong index can be found without
        // searching the data.
        EXPECT_EQ(e.JsonPath(), "/_playerIndex");
    }
}

}  // namespace
