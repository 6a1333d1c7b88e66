// The spine wired as the main scene wires it: the injector registers the
// level data, the level list and the game manager; a win advances and saves
// the progress before the completed state reaches its listeners.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/GameStatue.h"
#include "Engine/ILevelCompleted.h"
#include "Engine/IMakeCompleted.h"
#include "Engine/IMakeStarted.h"
#include "Engine/RuntimeFixture.h"
#include "Main/GameManager.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/LoadContext.h"

using Engine::DI::DIContainer;

namespace {

// The injector names three dependencies: two assets by name and the manager by object id, so the
// ids and "TestLevels" must match what the scene and SetUp provide.
constexpr const char* kMainScene = R"({"objects":[
    {"id": "manager", "components": [{"type": "GameManager"}]},
    {"id": "injector", "components": [{"type": "Main.DI.MonoInjector", "m_Dependencies": [
        {"asset": "LevelsData"}, {"asset": "TestLevels"}, {"ref": "manager", "component": "GameManager"}]}]}
]})";

class LevelProgressInSceneTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Three empty slots are enough because nothing in this scene copies a template. The count
        // is what matters: with three, two wins move the index 0, 1, 2 without reaching the random
        // choice.
        auto levels = std::make_unique<Main::Level::LevelsContainer>();
        platform::LoadContext ctx(runtime, "<test>");
        levels->ReadJson(nlohmann::json::parse(R"({"m_LevelsGroup": [{"_levels": [null, null, null]}]})"), ctx);
        runtime->Assets().Adopt("TestLevels", std::move(levels));
    }
    void TearDown() override {
        // The registrations are not tied to one test, so they are dropped before the base class
        // takes down the runtime whose objects they refer to.
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Main::Level::ILevelsGroup>();
        DIContainer::ResetSingleton<Engine::IMakeStarted>();
        DIContainer::ResetSingleton<Engine::IMakeFailed>();
        DIContainer::ResetSingleton<Engine::IMakeCompleted>();
        RuntimeTest::TearDown();
    }
    std::string SaveFile() const {
        return (dataDir / "data" / "Main.Level.LevelsData+DataLevelsData.0.json").string();
    }
};

// Reads the saved record from disk at the moment the win is fanned out.
struct DiskReader : Engine::ILevelCompleted, Engine::DI::TrackedObject {
    std::string file;
    // No saved index is negative here, so a win that never reaches the reader fails the
    // comparison.
    int savedIdLevel = -1;
    void LevelCompleted() override {
        // Reading the file instead of asking the asset shows that the save was already written. If
        // it were not there yet, parse would throw.
        savedIdLevel = nlohmann::json::parse(std::ifstream(file))["LevelsData.0"]["idLevel"].get<int>();
    }
};

}  // namespace

TEST_F(LevelProgressInSceneTest, WinIsSavedBeforeListenersHearOfIt) {
    DiskReader reader;
    reader.file = SaveFile();
    Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(&reader);

    // The second pass loads the scene again and expects the first win to have carried over:
    // playerLevel is 1 then 2, and the saved idLevel after each win is also 1 then 2.
    for (int level = 1; level <= 2; ++level) {
        runtime->LoadSceneFromJson("Main", kMainScene);
        // The streamed text is evaluated on failure alone, so front() is not called on an empty
        // list.
        ASSERT_TRUE(exceptions.empty()) << exceptions.front();
        auto* data = DIContainer::GetAsSingle<Main::Level::ILevelsData>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->playerLevel(), level);
        // On the second pass this also shows that the finished state of the previous win does not
        // leak into the new scene.
        EXPECT_FALSE(GameManager::isFinished());
        DIContainer::GetAsSingle<Engine::IMakeStarted>()->MakeStarted();
        DIContainer::GetAsSingle<Engine::IMakeCompleted>()->MakeCompleted();
        EXPECT_EQ(reader.savedIdLevel, level);
        Step();
    }
    Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(&reader);
}

TEST_F(LevelProgressInSceneTest, DamagedSaveWithoutBackupKeepsTheDesignerRecord) {
    std::filesystem::create_directories(dataDir / "data");
    // The file must exist before the asset is loaded, because loading reads it. With no backup
    // beside it, the load reports an error and the default record stays, while the unreadable file
    // is kept under a new name.
    std::ofstream(SaveFile()) << "\x7f garbage";
    auto& data = runtime->Assets().Load<Main::Level::LevelsData>("LevelsData");
    EXPECT_EQ(data.idLevel(), 0);
    EXPECT_EQ(data.playerLevel(), 1);
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("SaveDataError"), std::string::npos) << exceptions[0];
    EXPECT_TRUE(std::filesystem::exists(SaveFile() + ".damaged"));
}
