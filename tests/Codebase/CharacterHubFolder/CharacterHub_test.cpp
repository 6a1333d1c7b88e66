/*
 * Exercises a hub from its health down to the end of the level. Each test builds hub objects as
 * scene text, loads them, hands them the power service and runs a frame; damage then goes in
 * through the life component. From there the change spreads to the visible layers, the text label
 * and, at zero, the level's outcome and the hub's removal. The outcome is settled within the
 * damage call while the object goes at the end of the frame, so several tests look both before and
 * after a step.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/CharacterHubFolder/CharacterHubVisualizer.h"
#include "Codebase/CharacterHubFolder/EnemyHub.h"
#include "Codebase/CharacterHubFolder/PlayerHub.h"
#include "Codebase/FieldFixture.h"
#include "platform/render/WorldText.h"

namespace {

using Codebase::CharacterHubFolder::CharacterHubLife;
using Codebase::CharacterHubFolder::CharacterHubRoot;

// A hub object of the given kind, health and number of layers.
std::string HubJson(const std::string& id, const std::string& kind, int health, int layers, bool isPlayer) {
    const std::string root = "Codebase.CharacterHubFolder." + kind;
    // All components sit on the one hub object, so a reference to any of them is the hub's id plus
    // the component type.
    auto ref = [&](const std::string& type) {
        return R"({"ref": ")" + id + R"(", "component": "Codebase.)" + type + R"("})";
    };
    std::string models, children;
    for (int i = 0; i < layers; ++i) {
        const std::string layer = id + "-layer" + std::to_string(i);
        // The models list gets its separator before each entry but the first. The children list
        // below ends every entry with a comma instead, because the label object always follows it.
        models += (i ? ", " : "") + std::string(R"({"ref": ")") + layer + R"("})";
        children += R"({"id": ")" + layer + R"(", "name": ")" + layer + R"("},)";
    }
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        {"type": ")" + root + R"(", "_life": )" + ref("CharacterHubFolder.CharacterHubLife") +
           R"(, "_hubVisualizer": )" + ref("CharacterHubFolder.CharacterHubVisualizer") +
           R"(, "_hubDestroyer": )" + ref("CharacterHubFolder.CharacterHubDestroyer") + R"(},
        {"type": "Codebase.CharacterHubFolder.CharacterHubLife", "_healthCount": )" + std::to_string(health) + R"(},
        {"type": "Codebase.CharacterHubFolder.CharacterHubVisualizer", "_hubRoot": {"ref": ")" + id +
           R"(", "component": ")" + root + R"("}, "_models": [)" + models + R"(]},
        {"type": "Codebase.CharacterHubFolder.CharacterHubDestroyer", "_hubRoot": {"ref": ")" + id +
           R"(", "component": ")" + root + R"("}, "_isPlayer": )" + (isPlayer ? "true" : "false") + R"(},
        {"type": "Codebase.UIFolder.HubPowerUI", "_life": )" + ref("CharacterHubFolder.CharacterHubLife") +
           R"(, "_powerText": {"ref": ")" + id + R"(-label", "component": "Platform.WorldText"}}],
      "children": [)" + children + R"({"id": ")" + id + R"(-label", "components": [{"type": "Platform.WorldText"}]}]})";
}

class HubTest : public fieldtest::FieldTest {
protected:
    // Loads the hubs, sets them up as the level set-up does and runs the first frame.
    void LoadHubs(const std::string& hubs) {
        Load(hubs);
        // Without this call the layers do not react to health. It comes before the first frame, in
        // the order the level uses.
        for (auto* root : runtime->FindAllComponents<CharacterHubRoot>())
            root->HubVisualizer()->Initialization(power.get());
        Step();
    }
    CharacterHubRoot& Hub(const std::string& id) { return *env->Root(id).FindComponent<CharacterHubRoot>(); }
    CharacterHubLife& Life(const std::string& id) { return *Hub(id).Life(); }
    // Counts upward until a name is missing, so layers must be numbered without gaps. Hidden
    // layers still have to be found by name, or the count would stop at the first one.
    int ShownLayers(const std::string& id) {
        int shown = 0;
        for (int i = 0;; ++i) {
            auto* layer = runtime->FindObjectByName(id + "-layer" + std::to_string(i));
            if (!layer) return shown;
            shown += layer->IsActiveSelf() ? 1 : 0;
        }
    }
    std::string Label(const std::string& id) {
        return env->Root(id).FindComponentInSubtree<platform::WorldText>()->Text();
    }
};

// Five bands of 20 on a hub of 100: a layer goes as the health falls below
// each band; layer 0 stays to the end.
struct Band {
    int damage;
    int health;
    int shown;
};

TEST_F(HubTest, LayersAreHiddenFromTheTopAsTheHealthFallsThroughFiveBands) {
    LoadHubs(HubJson("enemy", "EnemyHub", 100, 5, false));
    EXPECT_EQ(ShownLayers("enemy"), 5);
    // The damages add up on one hub. The edge belongs to the upper band: 80 still shows 5 layers
    // and 79 shows 4, and the same holds down to 19, where layer 0 is left alone.
    for (const Band& b : {Band{20, 80, 5}, Band{1, 79, 4}, Band{20, 59, 3}, Band{20, 39, 2}, Band{20, 19, 1},
                          Band{18, 1, 1}}) {
        Life("enemy").TryAddDamage(b.damage);
        EXPECT_EQ(Life("enemy").CurrentHealth(), b.health);
        EXPECT_EQ(ShownLayers("enemy"), b.shown) << "at health " << b.health;
        EXPECT_EQ(Label("enemy"), std::to_string(b.health));
    }
}

// Health and layer count vary separately here, to show that the bands follow the health and not
// the number of layers.
struct LayerCase {
    const char* name;
    int health;
    int layers;
    int damage;
    int shown;
};

class HubLayers : public HubTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(HubLayers, KeepFiveBandsWhateverTheLayerCount) {
    const LayerCase& c = GetParam();
    LoadHubs(HubJson("enemy", "EnemyHub", c.health, c.layers, false));
    Life("enemy").TryAddDamage(c.damage);
    EXPECT_EQ(ShownLayers("enemy"), c.shown);
}

// With three layers on 100 the bands are still 20 wide: 100 - 61 = 39 lies in the second band and
// shows 2, and 100 - 90 = 10 shows 1. Full health stands for five bands but is limited to the
// three layers there are. For a health of 4, an integer fifth is 0, and one layer is expected even
// with no damage.
INSTANTIATE_TEST_SUITE_P(
    Hubs, HubLayers,
    ::testing::Values(LayerCase{"HealthBelowFiveKeepsOnlyLayerZero", 4, 5, 0, 1},
                      LayerCase{"ThreeLayersFullHealth", 100, 3, 0, 3},
                      LayerCase{"ThreeLayersInTheSecondBand", 100, 3, 61, 2},
                      LayerCase{"ThreeLayersInTheLastBand", 100, 3, 90, 1},
                      LayerCase{"NegativeDamageChangesNothing", 100, 5, -50, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// The hub is loaded directly, without the set-up call, so all five layers stay although the health
// drops to 10.
TEST_F(HubTest, LayersDoNotChangeBeforeTheLevelSetUp) {
    Load(HubJson("enemy", "EnemyHub", 100, 5, false));
    Step();
    Life("enemy").TryAddDamage(90);
    EXPECT_EQ(ShownLayers("enemy"), 5);
}

TEST_F(HubTest, AHitAboveTheHealthEndsTheLevelAndRemovesTheHub) {
    LoadHubs(HubJson("enemy", "EnemyHub", 20, 5, false));
    StartLevel();
    std::vector<int32_t> seen;
    Life("enemy").HealthChanged().Subscribe([&](int32_t h) { seen.push_back(h); });
    // This reference turns null once the object is destroyed, which makes the moment of removal
    // visible.
    platform::Ref<platform::SceneObject> hub(&env->Root("enemy"));
    Life("enemy").TryAddDamage(30);
    // 20 - 30 is held at 0, and listeners never see -10.
    EXPECT_EQ(seen, (std::vector<int32_t>{0}));
    EXPECT_EQ(Label("enemy"), "0");
    EXPECT_TRUE(GameManager::IsCompleted());
    EXPECT_EQ(levelsData.completed, 1);
    EXPECT_NE(hub, nullptr) << "the hub goes at the end of the frame";
    Step();
    EXPECT_EQ(hub, nullptr);
}

// The hub lives until the frame ends, so a second strike still reaches it at health 0 and
// announces 0 again. Whoever listens must therefore cope with a repeated zero, and the win is
// recorded once.
TEST_F(HubTest, TwoStrikesInOneFrameRaiseZeroTwiceAndEndTheLevelOnce) {
    LoadHubs(HubJson("enemy", "EnemyHub", 20, 5, false));
    StartLevel();
    std::vector<int32_t> seen;
    Life("enemy").HealthChanged().Subscribe([&](int32_t h) { seen.push_back(h); });
    Life("enemy").TryAddDamage(25);
    Life("enemy").TryAddDamage(5);
    Step();
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(levelsData.completed, 1);
    EXPECT_EQ(levelsData.failed, 0);
}

TEST_F(HubTest, ThePlayersHubAtZeroLosesTheLevel) {
    LoadHubs(HubJson("player", "PlayerHub", 10, 5, true));
    StartLevel();
    // Exactly the remaining health: reaching 0 is enough, with no damage left over.
    Life("player").TryAddDamage(10);
    Step();
    EXPECT_TRUE(GameManager::IsFailed());
    EXPECT_EQ(levelsData.failed, 1);
    EXPECT_EQ(runtime->FindObjectByName("player"), nullptr);
}

TEST_F(HubTest, ThePlayersHubDestroyedForAnyReasonLosesTheLevel) {
    LoadHubs(HubJson("player", "PlayerHub", 10, 5, true));
    StartLevel();
    // No damage is dealt, so the loss has to come from the destruction itself and not from the
    // health event.
    DestroyNow(env->Root("player"));
    EXPECT_TRUE(GameManager::IsFailed());
}

TEST_F(HubTest, WithTwoEnemyHubsTheFirstToFallWinsAndTheOtherStays) {
    // Two objects in one list, hence the comma between them.
    LoadHubs(HubJson("first", "EnemyHub", 10, 5, false) + "," + HubJson("second", "EnemyHub", 10, 5, false));
    StartLevel();
    Life("first").TryAddDamage(10);
    Step();
    EXPECT_TRUE(GameManager::IsCompleted());
    EXPECT_EQ(runtime->FindObjectByName("first"), nullptr);
    ASSERT_NE(runtime->FindObjectByName("second"), nullptr);
    // The level is already won, yet the second hub can still be brought to zero; that must not
    // count as another win.
    Life("second").TryAddDamage(10);
    Step();
    EXPECT_EQ(levelsData.completed, 1) << "the outcome is recorded once";
}

}  // namespace
