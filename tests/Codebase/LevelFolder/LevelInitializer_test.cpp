/*
 * Builds a level with one player hub and two enemy hubs, runs the initializer on it and checks the
 * chain each hub receives: enhancer, builder and pool. A press on a hub's click controller makes
 * its builder produce a waiting character that grows with the enhancer, and the release hands that
 * character to the pool. SetUp has to load the scene and fill the container before a test calls
 * Initialize, and TearDown empties the container again. Chain 0 belongs to the player and chains 1
 * and 2 to the enemy hubs.
 */
#include "Codebase/LevelFolder/LevelInitializer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Codebase/CharacterFolder/CharacterBuilder/CharacterBuilder.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Enemy.h"
#include "Codebase/CharacterFolder/CharacterStateSystemFolder/FinderFolder/Player.h"
#include "Codebase/CharacterHubFolder/CharacterPoolFolder/CharacterPool.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/Data/LevelVisualSettings.h"
#include "Codebase/Data/ModelsContainer.h"
#include "Codebase/FieldFixture.h"
#include "Codebase/LevelFolder/LevelSettings.h"
#include "Codebase/Logic/AddForce/ClickController/ArtificialIntelligenceClickController.h"
#include "Codebase/Logic/AddForce/ClickController/ClickController.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/PowerEnhancer.h"
#include "Codebase/Services/ICharacterModelsService.h"
#include "platform/core/LoadContext.h"

namespace {

using Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Enemy;
using Codebase::CharacterFolder::CharacterStateSystemFolder::FinderFolder::Player;
using Codebase::Data::ModelsContainer;
using Codebase::LevelFolder::LevelInitializer;

// Stands in for the model service and counts the requests for each side. The comma operator raises
// the count first and then returns the set, so a request is counted even if the reference is
// empty.
struct CountingModels : Codebase::Services::ICharacterModelsService, Engine::DI::TrackedObject {
    platform::Ref<ModelsContainer> player, enemy;
    int playerCalls = 0, enemyCalls = 0;
    platform::Ref<ModelsContainer> GetPlayerModel() override { return ++playerCalls, player; }
    platform::Ref<ModelsContainer> GetEnemyModel() override { return ++enemyCalls, enemy; }
};

// A level of the shipped hub templates with two enemy hubs sharing one
// spawn point.
const char* kLevel = R"(
  {"name": "Ground", "layer": 4, "position": [0, -0.5, 0], "scale": [10, 1, 34],
   "components": [{"type": "Platform.BoxCollider"}, {"type": "Platform.NavWalkable"}]},
  {"id": "clicks", "name": "Clicks", "components": [{"type": "Codebase.Logic.AddForce.ClickController.ClickController"}]},
  {"id": "level", "name": "Level", "components": [
    {"type": "Codebase.LevelFolder.LevelInitializer", "_levelVisualizer": {"ref": "level", "component": "Codebase.LevelFolder.LevelVisualizer"}},
    {"type": "Codebase.LevelFolder.LevelSettings", "_playerHub": {"ref": "player", "component": "Codebase.CharacterHubFolder.PlayerHub"},
     "_enemyHubs": [{"ref": "enemyA", "component": "Codebase.CharacterHubFolder.EnemyHub"},
                    {"ref": "enemyB", "component": "Codebase.CharacterHubFolder.EnemyHub"}],
     "_playerTarget": {"ref": "playerTarget", "component": "Codebase.CharacterHubFolder.SelectedTargetPositionService"},
     "_enemyTarget": {"ref": "enemyTarget", "component": "Codebase.CharacterHubFolder.SelectedTargetPositionService"}},
    {"type": "Codebase.LevelFolder.LevelVisualizer", "_enemyBase": [{"ref": "enemyA", "component": "Platform.MeshDrawer"}]}],
   "children": [
    {"id": "player", "template": "templates/Battle/PlayerHub.json", "position": [0, 0, 14]},
    {"id": "enemyA", "template": "templates/Battle/EnemyHub.json", "position": [-3, 0, -14]},
    {"id": "enemyB", "template": "templates/Battle/EnemyHub.json", "position": [3, 0, -14]},
    {"id": "playerSpawn", "position": [0, 0, 10]}, {"id": "enemySpawn", "position": [0, 0, -10]},
    {"id": "playerTarget", "components": [{"type": "Codebase.CharacterHubFolder.SelectedTargetPositionService",
                                           "_spawnHub": {"ref": "playerSpawn"}, "_targetHubs": {"ref": "enemyA"}}]},
    {"id": "enemyTarget", "components": [{"type": "Codebase.CharacterHubFolder.SelectedTargetPositionService",
                                          "_spawnHub": {"ref": "enemySpawn"}, "_targetHubs": {"ref": "player"}}]}]})";

class LevelInitializerTest : public fieldtest::FieldTest {
protected:
    // The order matters: the base class prepares the runtime, Load fills the scene, and only then
    // can the click controller and the initializer be found in it. The power settings come from
    // the shipped asset here, not from the fixture's own object with its maximum of 50.
    void SetUp() override {
        FieldTest::SetUp();
        Load(kLevel);
        runtime->FindFirstComponent<Codebase::Logic::AddForce::ClickController::ClickController>()->Inject();
        runtime->Assets().Load<Codebase::Data::LevelPowerSettings>("LevelPowerSettings").Inject();
        models.player = &runtime->Assets().Load<ModelsContainer>("Characters/PlayerBrawlers");
        models.enemy = &runtime->Assets().Load<ModelsContainer>("Characters/EnemyBrawlers");
        // The container is given the address of a fixture member, so this entry must be reset
        // before the fixture is destroyed; TearDown does that.
        Engine::DI::DIContainer::RegisterAsSingle<Codebase::Services::ICharacterModelsService>(&models);
        initializer = runtime->FindFirstComponent<LevelInitializer>();
    }
    // Clears the entries this fixture added and leaves the rest to the base class, which drops the
    // scene and resets the level data and the manager's interfaces. An entry left behind would
    // carry over into the next test of the same process.
    void TearDown() override {
        using Engine::DI::DIContainer;
        DIContainer::ResetSingleton<Codebase::Services::ICharacterModelsService>();
        DIContainer::ResetSingleton<Codebase::Logic::AddForce::ClickController::IClickController>();
        DIContainer::ResetSingleton<Codebase::Data::LevelPowerSettings>();
        FieldTest::TearDown();
    }
    // Visual settings made from JSON, kept by the asset store.
    Codebase::Data::LevelVisualSettings& Visual(const nlohmann::json& fields) {
        // The settings are read from JSON just as an asset would be, then moved into the store,
        // which owns them from here on. The running number gives each call its own asset name, so
        // a second set in one test does not collide with the first. The cast back relies on Adopt
        // returning the object it was just given.
        auto visual = std::make_unique<Codebase::Data::LevelVisualSettings>();
        platform::LoadContext ctx(runtime, "test visual settings");
        visual->ReadJson(fields, ctx);
        return static_cast<Codebase::Data::LevelVisualSettings&>(
            runtime->Assets().Adopt("TestVisual" + std::to_string(++visuals), std::move(visual)));
    }
    // One frame runs after the set-up, so the tests look at a level that has already been stepped
    // once.
    void Initialize(Codebase::Data::LevelVisualSettings& visual) {
        initializer->Initialize(runtime->FindFirstComponent<Codebase::LevelFolder::LevelSettings>(), &visual);
        Step();
    }
    CountingModels models;
    LevelInitializer* initializer = nullptr;
    int visuals = 0;
};

// Sharing a spawn point and a model set must not make two enemy hubs share state. Both are pressed
// and neither is released, so two characters wait at the same time. With a common builder or
// enhancer, one press would affect the other hub.
TEST_F(LevelInitializerTest, TwoEnemyHubsGetIndependentChainsOnOneSpawnPointAndOneModelSet) {
    Initialize(Visual({{"_enemyBaseMaterial", {{"asset", "materials/EnemyBaseRed"}}}}));
    // An ASSERT, since the chains are read by index below.
    ASSERT_EQ(initializer->HubChains().size(), 3u);
    EXPECT_EQ(models.playerCalls, 1);
    EXPECT_EQ(models.enemyCalls, 2) << "asked once per enemy hub";
    const auto& a = initializer->HubChains()[1];
    const auto& b = initializer->HubChains()[2];
    EXPECT_NE(a.powerEnhancer, b.powerEnhancer);
    EXPECT_NE(a.builder, b.builder);

    auto hubs = runtime->FindAllComponents<Codebase::CharacterHubFolder::EnemyHub>();
    ASSERT_EQ(hubs.size(), 2u);
    hubs[0]->ClickController()->StartClick().Invoke();
    hubs[1]->ClickController()->StartClick().Invoke();
    EXPECT_TRUE(a.builder->CharacterIsInstantiate());
    EXPECT_TRUE(b.builder->CharacterIsInstantiate()) << "each hub builds its own character";
    // Both characters must stand within 0.2 of the common spawn point at (0, 0, -10), although
    // their hubs are at x = -3 and x = 3.
    for (auto* e : runtime->FindAllComponents<Enemy>())
        EXPECT_NEAR(glm::distance(e->Owner().Node().Position(), glm::vec3(0, 0, -10)), 0.0f, 0.2f);
    EXPECT_EQ(runtime->FindAllComponents<Enemy>().size(), 2u);
    // The scene's inactive prototype carries a Player component too, so an empty result also
    // relies on this search passing over inactive objects.
    EXPECT_TRUE(runtime->FindAllComponents<Player>().empty());
}

// Follows one player press from start to release. The press comes in through the drag handlers of
// the real controller, so the way from input to callback is covered as well.
TEST_F(LevelInitializerTest, APressGrowsTheEnhancerBeforeTheHubLogicBuilds) {
    Initialize(Visual({{"_enemyBaseMaterial", {{"asset", "materials/EnemyBaseRed"}}}}));
    const auto& player = initializer->HubChains()[0];
    bool growingWhenBuilt = false;
    auto* clicks = Engine::DI::DIContainer::GetAsSingle<Codebase::Logic::AddForce::ClickController::IClickController>();
    // The flag is taken inside the press callback, so it tells what the enhancer was doing during
    // the press and not merely afterwards.
    clicks->StartClick().Subscribe([&] { growingWhenBuilt = player.powerEnhancer->IsIncrease(); });
    StartLevel();
    // The container hands out the interface, which the test uses for the press callbacks; the drag
    // handlers are reached through the concrete class, hence the cast.
    static_cast<Codebase::Logic::AddForce::ClickController::ClickController*>(clicks)->OnBeginDrag({});
    EXPECT_TRUE(growingWhenBuilt);
    ASSERT_TRUE(player.builder->CharacterIsInstantiate());
    // Half a second passes with the press still held. A power above 1 shows that the waiting
    // character is tied to the enhancer and did not just copy its value when it was built.
    Run(0.5f);
    EXPECT_GT(player.builder->CurrentCharacter()->Parameters()->Power(), 1) << "the waiting character follows the growth";
    static_cast<Codebase::Logic::AddForce::ClickController::ClickController*>(clicks)->OnEndDrag({});
    // The release empties the builder and fills the pool, so the character is handed over and not
    // held by both.
    EXPECT_FALSE(player.builder->CharacterIsInstantiate());
    EXPECT_EQ(player.pool->Characters().size(), 1u);
}

// The counting service is still registered here. Both counts staying at 0 shows that the settings'
// own source takes its place for both sides, while the three chains are built as usual.
TEST_F(LevelInitializerTest, VisualSettingsWithTheirOwnModelSourceUseItForBothSides) {
    Initialize(Visual({{"_enemyBaseMaterial", {{"asset", "materials/EnemyBaseRed"}}},
                       {"_characterModels", {{"asset", "CharacterTypeData"}}}}));
    EXPECT_EQ(models.playerCalls, 0);
    EXPECT_EQ(models.enemyCalls, 0);
    EXPECT_EQ(initializer->HubChains().size(), 3u);
}

// The character is destroyed between press and release, so the release finds nobody to hand over.
// The builder must then count as empty, or the next press would be taken for one that already has
// its character.
TEST_F(LevelInitializerTest, AWaitingCharacterDestroyedBeforeTheReleaseDoesNotBlockTheNextPress) {
    Initialize(Visual({{"_enemyBaseMaterial", {{"asset", "materials/EnemyBaseRed"}}}}));
    auto* enemy = runtime->FindAllComponents<Codebase::CharacterHubFolder::EnemyHub>()[0]->ClickController();
    const auto& chain = initializer->HubChains()[1];
    enemy->StartClick().Invoke();
    ASSERT_TRUE(chain.builder->CharacterIsInstantiate());
    DestroyNow(chain.builder->CurrentCharacter()->Owner());  // an obstacle or enemy at the spawn point
    // This release comes with no character left; it must pass without an error and leave the hub
    // ready for the press that follows.
    enemy->EndClick().Invoke();
    enemy->StartClick().Invoke();
    EXPECT_TRUE(chain.builder->CharacterIsInstantiate()) << "the next press builds again";
    enemy->EndClick().Invoke();
    // Two presses and two releases leave one character in the pool, the second: the destroyed one
    // does not count.
    EXPECT_EQ(chain.pool->Characters().size(), 1u);
}

}  // namespace
