/*
 * Paints a small scene with a set of visual settings and reads back which material each renderer
 * ended up with. The scene is put together from JSON pieces: two panels, a rock, a floor and two
 * enemy bases with different numbers of material slots. Obstacles, grounds and panels get their
 * materials first and the enemy bases last, which the failing cases rely on: they expect the rock
 * to be painted although the base step throws.
 */
#include "Codebase/LevelFolder/LevelVisualizer.h"

#include <string>

#include <gtest/gtest.h>

#include "Codebase/Data/LevelVisualSettings.h"
#include "Codebase/FieldFixture.h"
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"
#include "platform/core/Exceptions.h"
#include "platform/render/WorldText.h"

namespace {

using Codebase::LevelFolder::LevelVisualizer;

// Builds a panel whose parts are named after it, so "sub" gives "sub-text", "sub-frame" and
// "sub-face", the names by which the tests find them. It lists no lit or rest material of its own,
// so what shows up on the face comes from the visual settings.
std::string Panel(const std::string& id, int type) {
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [
        {"type": "Codebase.LevelFolder.ClonePanelFolder.ChangingPanels", "_type": )" + std::to_string(type) + R"(, "_value": 2,
         "_text": {"ref": ")" + id + R"(-text", "component": "Platform.WorldText"},
         "_collider": {"ref": ")" + id + R"(", "component": "Platform.BoxCollider"},
         "_frameMeshRenderer": {"ref": ")" + id + R"(-frame", "component": "Platform.MeshDrawer"},
         "_planeMeshRenderer": {"ref": ")" + id + R"(-face", "component": "Platform.MeshDrawer"}},
        {"type": "Platform.BoxCollider", "isTrigger": true}],
      "children": [{"id": ")" + id + R"(-text", "name": ")" + id + R"(-text", "components": [{"type": "Platform.WorldText"}]},
                   {"id": ")" + id + R"(-frame", "name": ")" + id + R"(-frame", "components": [{"type": "Platform.MeshDrawer"}]},
                   {"id": ")" + id + R"(-face", "name": ")" + id + R"(-face", "components": [{"type": "Platform.MeshDrawer"}]}]})";
}

// Fills the given number of slots with the same plain material, so that a slot changed by the
// painting stands out. The comma goes before each entry but the first; with 0 slots the list stays
// empty.
std::string Renderer(const std::string& id, int slots) {
    std::string materials;
    for (int i = 0; i < slots; ++i) materials += std::string(i ? ", " : "") + R"({"asset": "materials/Plain"})";
    return R"({"id": ")" + id + R"(", "name": ")" + id + R"(", "components": [{"type": "Platform.MeshDrawer", "materials": [)" +
           materials + "]}]}";
}

// The argument is the inside of the enemy base list: one or more references joined by commas, or
// an empty string for an empty list. Both base renderers are in the scene whether or not they are
// listed. base0 has three slots and base1 has one.
std::string Visualizer(const std::string& enemyBase) {
    auto drawer = [](const std::string& id) { return R"({"ref": ")" + id + R"(", "component": "Platform.MeshDrawer"})"; };
    auto panel = [](const std::string& id) {
        return R"({"ref": ")" + id + R"(", "component": "Codebase.LevelFolder.ClonePanelFolder.ChangingPanels"})";
    };
    return Panel("sub", 3) + "," + Panel("add", 2) + "," + Renderer("rock", 1) + "," + Renderer("floor", 1) + "," +
           Renderer("base0", 3) + "," + Renderer("base1", 1) + R"(,
        {"name": "Visualizer", "components": [{"type": "Codebase.LevelFolder.LevelVisualizer",
          "_obstacles": [)" + drawer("rock") + R"(], "_grounds": [)" + drawer("floor") + R"(],
          "_changingPanels": [)" + panel("sub") + "," + panel("add") + R"(], "_enemyBase": [)" + enemyBase + "]}]}";
}

class LevelVisualizerTest : public fieldtest::FieldTest {
protected:
    LevelVisualizerTest() { assetRoot = std::string(HUBRUSH_TEST_ASSETS) + "/battle"; }
    void Paint(const std::string& enemyBase) {
        Load(Visualizer(enemyBase));
        runtime->FindFirstComponent<LevelVisualizer>()->Initialization(
            runtime->Assets().Load<Codebase::Data::LevelVisualSettings>("Visual"));
    }
    // Gives an empty string for a slot past the end or without a material, so asking for slot 2 of
    // a renderer with one slot fails a comparison instead of reading out of range.
    std::string Slot(const std::string& id, size_t slot = 0) {
        const auto& slots = runtime->FindObjectByName(id)->FindComponent<platform::MeshDrawer>()->MaterialSlots();
        return slot < slots.size() && slots[slot] ? slots[slot]->AssetName() : "";
    }
    static std::string Drawer(const std::string& id) {
        return R"({"ref": ")" + id + R"(", "component": "Platform.MeshDrawer"})";
    }
};

// The third slot of an enemy base, index 2, takes the base material. The slots of the first listed
// renderer serve as the pattern for all: base1 starts with one slot and ends with three, namely
// plain, plain and base.
TEST_F(LevelVisualizerTest, PaintsObstaclesGroundPanelsAndTheEnemyBasesThirdSlot) {
    Paint(Drawer("base0") + "," + Drawer("base1"));
    EXPECT_EQ(Slot("rock"), "materials/Obstacle");
    EXPECT_EQ(Slot("floor"), "materials/Ground");
    EXPECT_EQ(Slot("sub-frame"), "materials/Obstacle");
    EXPECT_EQ(Slot("sub-face"), "materials/NegativeLit") << "subtraction shows the negative lit face";
    EXPECT_EQ(Slot("add-face"), "materials/Lit") << "addition shows the ordinary lit face";
    EXPECT_EQ(runtime->FindObjectByName("add-text")->FindComponent<platform::WorldText>()->Color(),
              glm::vec4(1.0f, 0.9f, 0.2f, 1.0f));
    for (const char* base : {"base0", "base1"}) {
        EXPECT_EQ(Slot(base, 0), "materials/Plain") << base;
        EXPECT_EQ(Slot(base, 1), "materials/Plain") << base;
        EXPECT_EQ(Slot(base, 2), "materials/Base") << base << " takes the first renderer's slots";
    }
}

struct BadBase {
    const char* name;
    const char* enemyBase;
};

class LevelVisualizerBadBase : public LevelVisualizerTest, public ::testing::WithParamInterface<BadBase> {};

// The base step needs a first renderer with a slot at index 2. An empty list has no first
// renderer, and base1 has nothing but slot 0; both must end in the same kind of error, before any
// base is changed.
TEST_P(LevelVisualizerBadBase, IsAnIndexErrorAndLeavesTheBaseAsItWas) {
    Load(Visualizer(GetParam().enemyBase));
    auto* visualizer = runtime->FindFirstComponent<LevelVisualizer>();
    EXPECT_THROW(visualizer->Initialization(runtime->Assets().Load<Codebase::Data::LevelVisualSettings>("Visual")),
                 platform::IndexOutOfRangeException);
    // In the case without bases, base1 is in the scene but not in the list, so it has to stay
    // plain there too.
    EXPECT_EQ(Slot("base1", 0), "materials/Plain");
    EXPECT_EQ(Slot("rock"), "materials/Obstacle") << "the steps before the base are done";
}

INSTANTIATE_TEST_SUITE_P(Bases, LevelVisualizerBadBase,
                         ::testing::Values(BadBase{"NoBase", ""},
                                           BadBase{"FirstWithOneSlot",
                                                   R"({"ref": "base1", "component": "Platform.MeshDrawer"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
