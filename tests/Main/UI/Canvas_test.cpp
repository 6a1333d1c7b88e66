/*
 * Tests the canvas manager with its menu, play, win and lose screens on a small scene built from
 * JSON. The level data and the level starter are fakes handed to the dependency container in
 * SetUp, and the screens find them there. A test sets the fake level, loads the scene, calls a
 * panel or raises a level end, steps some frames, and reads which objects are active. The fake
 * level has to be set before Load, since the menu shows itself and builds its strip while the
 * scene loads.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/DI/DIContainer.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/GameStatue.h"
#include "Engine/ILevelCompleted.h"
#include "Engine/ILevelFailed.h"
#include "Engine/IMakeStarted.h"
#include "Engine/RuntimeFixture.h"
#include "Engine/UI/IGameCanvas.h"
#include "Main/Level/ILevelsData.h"
#include "Main/UI/LevelInfoUI.h"
#include "Main/UI/LevelsProgress.h"
#include "Main/UI/MainCanvasManager.h"
#include "Main/UI/PanelLose.h"
#include "Main/UI/PanelMenu.h"
#include "Main/UI/PanelPlay.h"
#include "Main/UI/PanelWin.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Scene.h"

using Engine::DI::DIContainer;
using Main::UI::LevelsProgress;
using Main::UI::PanelPlay;

namespace {

// Level data whose level is whatever the test writes into it. The two level-end calls do nothing,
// so raising a win or a loss does not move the player on to another level.
struct FakeLevelsData : Main::Level::ILevelsData, Engine::DI::TrackedObject {
    int level = 1;
    int playerLevel() const override { return level; }
    int idLevel() const override { return level - 1; }
    bool isTestingMode() const override { return false; }
    int indexTestLevel() const override { return 0; }
    void LevelFailed() override {}
    void LevelCompleted() override {}
};

// Counts the calls, so a test can tell one start from two.
struct FakeStarter : Engine::IMakeStarted, Engine::DI::TrackedObject {
    int started = 0;
    void MakeStarted() override { ++started; }
};

// Raises the level end the way the game manager's states do.
struct Raiser : Engine::GameStatue<Engine::ILevelCompleted> {
    static void Completed() { Invoke([](Engine::ILevelCompleted& l) { l.LevelCompleted(); }); }
};
// The same for a lost level. Both are static, as the listeners are reached through the base class
// and no state object is needed.
struct FailRaiser : Engine::GameStatue<Engine::ILevelFailed> {
    static void Failed() { Invoke([](Engine::ILevelFailed& l) { l.LevelFailed(); }); }
};

// A canvas with the four screens and a strip whose cells carry a number
// and the passed/current marks. Only the menu is active at the start.
std::string CanvasScene(int levelsLenght) {
    // The text is cut at _levelsLenght to put the number in. Components refer to each other by the
    // ids given here, so renaming an id means changing its refs too.
    return R"({"objects": [
  {"id": "canvas", "name": "canvas", "components": [
    {"type": "Main.UI.MainCanvasManager",
     "_menuPanel": {"ref": "menu", "component": "Main.UI.PanelMenu"},
     "_playPanel": {"ref": "play", "component": "Main.UI.PanelPlay"},
     "_winPanel": {"ref": "win", "component": "Main.UI.PanelWin"},
     "_losePanel": {"ref": "lose", "component": "Main.UI.PanelLose"}}]},
  {"id": "menu", "name": "menu", "components": [
    {"type": "Main.UI.PanelMenu", "m_MainCanvasManager": {"ref": "canvas", "component": "Main.UI.MainCanvasManager"},
     "m_LevelsProgress": {"ref": "strip", "component": "Main.UI.LevelsProgress"}}],
   "children": [
    {"id": "strip", "name": "strip", "components": [
      {"type": "Main.UI.LevelsProgress", "_levelsImagesTemplate": {"ref": "cell"}, "_contents": {"ref": "cells"},
       "_progressImage": {"ref": "bar", "component": "Platform.UiImage"}, "_levelsLenght": )" +
           std::to_string(levelsLenght) + R"(}]},
    {"id": "cells", "name": "cells"},
    {"id": "bar", "name": "bar", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiImage"}]},
    {"id": "cell", "name": "cell", "active": false, "components": [
      {"type": "Main.UI.LevelInfoUI", "levelText": {"ref": "cellText", "component": "Platform.UiText"},
       "previousObject": {"ref": "passed"}, "currentObject": {"ref": "current"}}],
     "children": [
      {"id": "cellText", "name": "cellText", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiText"}]},
      {"id": "passed", "name": "passed", "active": false},
      {"id": "current", "name": "current", "active": false}]}]},
  {"id": "play", "name": "play", "active": false, "components": [
    {"type": "Main.UI.PanelPlay", "_textLevel": {"ref": "levelText", "component": "Platform.UiText"}}],
   "children": [{"id": "levelText", "name": "levelText", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiText"}]}]},
  {"id": "win", "name": "win", "active": false, "components": [{"type": "Main.UI.PanelWin"}]},
  {"id": "lose", "name": "lose", "active": false, "components": [{"type": "Main.UI.PanelLose"}]}
]})";
}

class CanvasTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Registered before any scene is loaded, because the panels ask the container for these
        // during the load.
        DIContainer::RegisterAsSingle<Main::Level::ILevelsData>(&data);
        DIContainer::RegisterAsSingle<Engine::IMakeStarted>(&starter);
    }
    void TearDown() override {
        // The container outlives the fixture and was given the addresses of its members, so they
        // are taken out before the members go. The canvas interface is cleared as well, so that no
        // test inherits one.
        DIContainer::ResetSingleton<Main::Level::ILevelsData>();
        DIContainer::ResetSingleton<Engine::IMakeStarted>();
        DIContainer::ResetSingleton<Engine::UI::IGameCanvas>();
        RuntimeTest::TearDown();
    }
    // Can be called again within a test to begin with a fresh scene. The one step lets the first
    // frame run before anything is read.
    void Load(int levelsLenght = 5) {
        runtime->LoadSceneFromJson("CanvasTest", CanvasScene(levelsLenght));
        Step();
    }
    // Any object of the scene by name, active or not.
    platform::SceneObject& Object(const std::string& name) {
        // Walks the tree with a stack, starting from a copy of the root list. Inactive objects are
        // followed like the others, which the hidden screens need. The first match is returned, so
        // the name should occur once in the scene.
        std::vector<platform::SceneObject*> stack(runtime->ActiveScene()->Roots().begin(),
                                                  runtime->ActiveScene()->Roots().end());
        while (!stack.empty()) {
            platform::SceneObject* o = stack.back();
            stack.pop_back();
            if (o->Name() == name) return *o;
            for (platform::SceneNode* child : o->Node().Children()) stack.push_back(&child->Owner());
        }
        // Ends the test with the missing name instead of handing back a null object.
        throw std::runtime_error("no object " + name);
    }
    // The object must carry a component of this type, as the pointer is dereferenced right away.
    template <class T>
    T& Find(const std::string& name) { return *Object(name).FindComponent<T>(); }
    // Numbers of the built cells and which carry the passed/current marks.
    struct Cell {
        std::string number;
        bool passed;
        bool current;
    };
    // Reads the cells in the order in which they hang under "cells". Text and marks are reached
    // through each cell's own references, so a copy that still pointed at the template's parts
    // would show up as wrong values.
    std::vector<Cell> Cells() {
        std::vector<Cell> out;
        for (platform::SceneNode* child : Object("cells").Node().Children()) {
            auto* info = child->Owner().FindComponent<Main::UI::LevelInfoUI>();
            out.push_back({info->levelText->Text(), info->previousObject->IsActiveSelf(), info->currentObject->IsActiveSelf()});
        }
        return out;
    }

    FakeLevelsData data;
    FakeStarter starter;
};

TEST(PanelPlay, LevelTextPadsLevelsBelowTen) {
    // Two digits are the least width, not the most: 9 becomes 09 while 123 stays whole.
    const std::vector<std::pair<int, std::string>> cases = {{1, "LEVEL 01"}, {7, "LEVEL 07"}, {9, "LEVEL 09"},
                                                            {10, "LEVEL 10"}, {12, "LEVEL 12"}, {123, "LEVEL 123"}};
    for (const auto& [level, text] : cases) EXPECT_EQ(PanelPlay::LevelText(level), text) << level;
}

TEST(LevelsProgress, StripStartAndFillFollowThePlayersLevel) {
    struct Case {
        int level, length, start;
        float fill;
    };
    // Strips follow each other without overlap, so with five cells level 7 belongs to the strip
    // that starts at 6. The fill goes from 0.1 at the first cell to 0.9 at the fifth in steps of
    // 0.2, which gives level 7, the second cell, 0.3. A strip of one cell stays at 0.1.
    const std::vector<Case> cases = {{1, 5, 1, 0.1f},  {5, 5, 1, 0.9f},  {6, 5, 6, 0.1f}, {7, 5, 6, 0.3f},
                                     {10, 5, 6, 0.9f}, {11, 5, 11, 0.1f}, {1, 1, 1, 0.1f}, {4, 1, 4, 0.1f}};
    for (const Case& c : cases) {
        EXPECT_EQ(LevelsProgress::StripStart(c.level, c.length), c.start) << c.level << "/" << c.length;
        EXPECT_FLOAT_EQ(LevelsProgress::ProgressFill(c.level, c.length), c.fill) << c.level << "/" << c.length;
    }
}

TEST_F(CanvasTest, TheMenuShowsOnEnableAndBuildsTheStripWithoutActivatingOtherScreens) {
    data.level = 7;
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    // The cast brings both sides to the same pointer type for the comparison.
    EXPECT_EQ(canvas.lastPanel(), static_cast<IPanel*>(&Find<Main::UI::PanelMenu>("menu")));
    EXPECT_TRUE(Find<Main::UI::PanelMenu>("menu").isVisible());
    EXPECT_TRUE(Object("menu").IsActiveSelf());
    EXPECT_FALSE(Object("play").IsActiveSelf());

    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 5u);
    const std::vector<std::string> numbers = {"6", "7", "8", "9", "10"};
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].number, numbers[i]);
        // Level 6 is behind the player and 7 is being played. Levels 8 to 10 carry neither mark.
        EXPECT_EQ(cells[i].passed, i == 0) << i;
        EXPECT_EQ(cells[i].current, i == 1) << i;
    }
    EXPECT_FLOAT_EQ(Find<platform::UiImage>("bar").FillAmount(), 0.3f);
    EXPECT_EQ(DIContainer::GetAsSingle<Engine::UI::IGameCanvas>(), nullptr) << "registered only when injected";
}

TEST_F(CanvasTest, TheStripIsBuiltOncePerScene) {
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    auto& menu = Find<Main::UI::PanelMenu>("menu");
    // Hiding and showing runs the menu's show a second time. Building the strip again would leave
    // ten cells.
    canvas.HidePanel(&menu);
    canvas.ShowPanel(&menu);
    EXPECT_EQ(Cells().size(), 5u);
}

TEST_F(CanvasTest, AStripOfOneCellShowsTheCurrentLevel) {
    data.level = 3;
    Load(1);
    const auto cells = Cells();
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].number, "3");
    EXPECT_TRUE(cells[0].current);
    EXPECT_FLOAT_EQ(Find<platform::UiImage>("bar").FillAmount(), 0.1f);
}

TEST_F(CanvasTest, StartGameStartsTheLevelAndSwitchesToThePlayScreenWithItsNumber) {
    data.level = 12;
    Load();
    Find<Main::UI::PanelMenu>("menu").StartGame();
    // The screens are read after a frame has passed since the start.
    Step();
    EXPECT_EQ(starter.started, 1);
    EXPECT_FALSE(Object("menu").IsActiveSelf());
    EXPECT_TRUE(Object("play").IsActiveSelf());
    EXPECT_EQ(Find<platform::UiText>("levelText").Text(), "LEVEL 12");
}

TEST_F(CanvasTest, TheResultScreensFollowTheLevelEndAfterTheDelay) {
    // Each round loads the scene anew, so the result screen of the win is gone before the loss is
    // tried.
    for (bool won : {true, false}) {
        Load();
        // Goes to the canvas directly, as the menu's own way in is covered by another test.
        Find<Main::UI::MainCanvasManager>("canvas").StartGame();
        won ? Raiser::Completed() : FailRaiser::Failed();
        const std::string result = won ? "win" : "lose";
        for (int i = 0; i < 110; ++i) Step();  // 1.83 s
        EXPECT_FALSE(Object(result).IsActiveSelf()) << result;
        EXPECT_TRUE(Object("play").IsActiveSelf());
        // Now 125 frames or 2.08 s have passed, so the delay must end between 1.83 s and 2.08 s.
        // Changing the delay means changing both frame counts.
        for (int i = 0; i < 15; ++i) Step();
        EXPECT_TRUE(Object(result).IsActiveSelf()) << result;
        EXPECT_FALSE(Object("play").IsActiveSelf());
        EXPECT_FALSE(Object(won ? "lose" : "win").IsActiveSelf());
    }
}

TEST_F(CanvasTest, ADisabledCanvasHearsNoLevelEndAndDropsAPendingScreen) {
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    // The win is raised while the canvas still listens, which leaves a screen pending. The loss
    // comes after the canvas is disabled and must not be heard at all.
    Raiser::Completed();
    canvas.SetEnabled(false);
    FailRaiser::Failed();
    // Three seconds, well past the delay of the result screens.
    for (int i = 0; i < 180; ++i) Step();
    EXPECT_FALSE(Object("win").IsActiveSelf());
    EXPECT_FALSE(Object("lose").IsActiveSelf());
}

TEST_F(CanvasTest, HidingAPanelThatWasNeverShownLeavesItsObjectAlone) {
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    auto& win = Find<Main::UI::PanelWin>("win");
    // Activates the object behind the canvas's back, so the panel itself does not count as shown.
    Object("win").SetActive(true);
    canvas.HidePanel(&win);
    EXPECT_TRUE(Object("win").IsActiveSelf());
    EXPECT_FALSE(win.isVisible());
}

TEST_F(CanvasTest, NullPanelsAndAMissingProgressAreNullReferenceErrors) {
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    EXPECT_THROW(canvas.ShowPanel(nullptr), platform::NullReferenceException);
    EXPECT_THROW(canvas.HidePanel(nullptr), platform::NullReferenceException);
    EXPECT_THROW(canvas.SwitchPanel(nullptr), platform::NullReferenceException);

    // Takes the level data away before loading again. The error is raised while the scene runs and
    // is collected in exceptions, so it does not come out of Load.
    DIContainer::ResetSingleton<Main::Level::ILevelsData>();
    Load();
    EXPECT_FALSE(exceptions.empty()) << "the menu's first show needs the level progress";
}

TEST_F(CanvasTest, HideAllPanelsSkipsDestroyedPanelsAndKeepsTheLastOne) {
    Load();
    auto& canvas = Find<Main::UI::MainCanvasManager>("canvas");
    auto& win = Find<Main::UI::PanelWin>("win");
    auto& lose = Find<Main::UI::PanelLose>("lose");
    // Shown one after the other without a switch, so both are among the showing panels when the
    // first is destroyed.
    canvas.ShowPanel(&win);
    canvas.ShowPanel(&lose);
    DestroyNow(Object("win"));
    // Taken before the hiding, because hiding everything must not change which panel was last.
    IPanel* last = canvas.lastPanel();
    canvas.HideAllPanels();
    EXPECT_TRUE(canvas.ShowingPanels().empty());
    EXPECT_FALSE(Object("lose").IsActiveSelf());
    EXPECT_EQ(canvas.lastPanel(), last);
}

}  // namespace
