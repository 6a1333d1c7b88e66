/*
 * Sends characters through a panel that changes their power by its type and value, and checks the
 * result, the label and the rest that follows. Each test builds its scene from JSON, makes
 * characters with the field fixture and calls the panel's trigger handler directly, so no physics
 * contact is needed. Since that call also gets past a switched-off collider, the tests can show
 * that a resting panel itself ignores a character.
 */
#include "Codebase/LevelFolder/ClonePanelFolder/ChangingPanels.h"

#include <string>

#include <gtest/gtest.h>

#include "Codebase/FieldFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/render/WorldText.h"
#include "platform/physics/BoxCollider.h"

namespace {

using Codebase::LevelFolder::ClonePanelFolder::ChangingPanels;

// Types 0 to 3 multiply, divide, add and subtract. The order of the children matters: Face() takes
// the face renderer as child 2, after the text and the frame.
std::string PanelJson(int type, int value) {
    return R"({"id": "panel", "name": "Panel", "components": [
        {"type": "Codebase.LevelFolder.ClonePanelFolder.ChangingPanels", "_type": )" + std::to_string(type) +
           R"(, "_value": )" + std::to_string(value) + R"(,
         "_text": {"ref": "panel-text", "component": "Platform.WorldText"},
         "_collider": {"ref": "panel", "component": "Platform.BoxCollider"},
         "_frameMeshRenderer": {"ref": "panel-frame", "component": "Platform.MeshDrawer"},
         "_planeMeshRenderer": {"ref": "panel-face", "component": "Platform.MeshDrawer"},
         "_enableMaterial": {"asset": "materials/Lit"}, "_disableMaterial": {"asset": "materials/Rest"}},
        {"type": "Platform.BoxCollider", "isTrigger": true}],
      "children": [
        {"id": "panel-text", "components": [{"type": "Platform.WorldText"}]},
        {"id": "panel-frame", "components": [{"type": "Platform.MeshDrawer"}]},
        {"id": "panel-face", "components": [{"type": "Platform.MeshDrawer"}]}]})";
}

class PanelTest : public fieldtest::FieldTest {
protected:
    // Set in the constructor because the test framework calls SetUp, where the fixture is
    // prepared, after construction.
    PanelTest() { assetRoot = std::string(HUBRUSH_TEST_ASSETS) + "/battle"; }
    ChangingPanels& LoadPanel(int type, int value) {
        Load(PanelJson(type, value));
        return *runtime->FindFirstComponent<ChangingPanels>();
    }
    static void Enter(ChangingPanels& panel, Character& character) {
        panel.OnTriggerBegin(*character.Owner().FindComponent<platform::Collider>());
    }
    std::string Text() { return runtime->FindObjectByName("Panel")->FindComponentInSubtree<platform::WorldText>()->Text(); }
    // Gives an empty string when the renderer has no material, so a missing one shows up as a
    // failed comparison and not as a null access.
    std::string Face() {
        auto* face = env->Root("Panel").Node().Child(2).Owner().FindComponent<platform::MeshDrawer>();
        return face->GetMaterial() ? face->GetMaterial()->AssetName() : "";
    }
    bool ColliderOn() { return env->Root("Panel").FindComponent<platform::Collider>()->Enabled(); }
};

// Every row of the panel arithmetic, with max = 10 x 5 = 50.
struct Arithmetic {
    const char* name;
    int type;
    int value;
    int power;
    int expected;
    const char* text;
};

class PanelArithmetic : public PanelTest, public ::testing::WithParamInterface<Arithmetic> {};

// The subscription comes after MakeCharacter, which itself steps the power up to its starting
// value, so the list holds just what the panel announces. One entry is expected even where the
// power stays the same, as with 10 on "- -4".
TEST_P(PanelArithmetic, ChangesTheFirstCharacterThrough) {
    const Arithmetic& c = GetParam();
    auto& panel = LoadPanel(c.type, c.value);
    EXPECT_EQ(Text(), c.text);
    auto& character = MakeCharacter(c.power);
    std::vector<int32_t> announced;
    character.Parameters()->ChangedPower().Subscribe([&](int32_t p) { announced.push_back(p); });
    Enter(panel, character);
    EXPECT_EQ(PowerOf(character), c.expected);
    EXPECT_EQ(announced, (std::vector<int32_t>{c.expected})) << "announced also when unchanged";
}

// Results are kept between 1 and 50: 3 x 20 = 60 becomes 50, 48 + 5 = 53 becomes 50, 2 / 3 = 0
// becomes 1 and 0 - 1 becomes 1. Division drops the remainder, so 10 / 3 gives 3. Dividing by 0
// gives 1 instead of failing, and subtracting -4 leaves 10 as it is.
INSTANTIATE_TEST_SUITE_P(
    Panels, PanelArithmetic,
    ::testing::Values(Arithmetic{"Times3On4", 0, 3, 4, 12, "x 3"}, Arithmetic{"Times3On20IsCapped", 0, 3, 20, 50, "x 3"},
                      Arithmetic{"Div3On10", 1, 3, 10, 3, "/ 3"}, Arithmetic{"Div3On2IsRaisedToOne", 1, 3, 2, 1, "/ 3"},
                      Arithmetic{"Div0On7", 1, 0, 7, 1, "/ 0"}, Arithmetic{"Minus4On10", 3, 4, 10, 6, "- 4"},
                      Arithmetic{"Minus4On3IsRaisedToOne", 3, 4, 3, 1, "- 4"},
                      Arithmetic{"MinusMinus4NeverRaises", 3, -4, 10, 10, "- -4"},
                      Arithmetic{"Plus5On48IsCapped", 2, 5, 48, 50, "+ 5"}, Arithmetic{"Plus5On10", 2, 5, 10, 15, "+ 5"},
                      Arithmetic{"MinusOnZeroGivesOne", 3, 1, 0, 1, "- 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second character enters 0.1 s into the rest and keeps its 10. After 0.35 s more, 0.45 s in
// all, the panel must be ready and raise it to 15, so the rest has to end between those two
// moments.
TEST_F(PanelTest, RestsAfterOneCharacterAndLetsTheNextPassUnchanged) {
    auto& panel = LoadPanel(2, 5);
    EXPECT_EQ(Face(), "materials/Lit");
    auto& first = MakeCharacter(10, {}, "First");
    auto& second = MakeCharacter(10, {}, "Second");
    Enter(panel, first);
    EXPECT_FALSE(ColliderOn());
    EXPECT_EQ(Face(), "materials/Rest");
    Run(0.1f);
    Enter(panel, second);
    EXPECT_EQ(PowerOf(first), 15);
    EXPECT_EQ(PowerOf(second), 10);
    Run(0.35f);
    EXPECT_TRUE(ColliderOn());
    EXPECT_EQ(Face(), "materials/Lit");
    Enter(panel, second);
    EXPECT_EQ(PowerOf(second), 15) << "ready again after the rest";
}

// The stone has a collider but no character. Were the rest started before the character is looked
// up, any passing body could switch the panel off.
TEST_F(PanelTest, ABodyWithoutACharacterChangesNothingAndStartsNoRest) {
    auto& panel = LoadPanel(0, 2);
    auto& stone = runtime->CreateObject("Stone");
    panel.OnTriggerBegin(stone.AddComponent<platform::BoxCollider>());
    EXPECT_TRUE(ColliderOn());
    EXPECT_FALSE(panel.IsResting());
}

// Type 7 has no label. While the scene is being created the error is collected in the fixture's
// list instead of ending the test; a direct call to SetText throws it to the caller.
TEST_F(PanelTest, ATypeOutsideTheFourNamesFailsWhenItsTextIsSet) {
    auto& panel = LoadPanel(7, 2);
    ASSERT_FALSE(exceptions.empty()) << "its creation reports the error";
    EXPECT_THROW(panel.SetText(), platform::ArgumentOutOfRangeException);
}

}  // namespace
