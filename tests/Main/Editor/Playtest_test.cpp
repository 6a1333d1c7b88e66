// Playtest from the editor: the game plays the edited level (unsaved edits
// included) with the menu skipped, and the editor comes back with the same
// document, history, camera and selection.

#include <gtest/gtest.h>

#include <filesystem>

#include "Main/Editor/LevelChecker.h"
#include "Main/Editor/Playtest.h"
#include "Main/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/editor/EditorView.h"
#include "support/TestRuntime.h"

using namespace platform::editor;
namespace fs = std::filesystem;

namespace {

// A copy of the game's assets: a playtest writes its scene file there.
class PlaytestTest : public ::testing::Test {
protected:
    // The process id in the name keeps test runs side by side apart, and the first remove_all
    // clears what an earlier run with the same id left. The runtime is made last because it needs
    // the finished copy.
    void SetUp() override {
        assets_ = fs::temp_directory_path() / ("hubrush-playtest-" + std::to_string(::getpid()));
        fs::remove_all(assets_);
        fs::copy(HUBRUSH_SOURCE_ASSETS, assets_, fs::copy_options::recursive);
        env_ = std::make_unique<testsupport::TestRuntime>(assets_.string());
    }
    // The runtime goes first, so that it is not left working on a directory that has been deleted.
    void TearDown() override {
        env_.reset();
        fs::remove_all(assets_);
    }
    platform::Runtime& Rt() { return env_->Get(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Rt().Step(1.0f / 60.0f);
    }
    // Loads the editor scene and opens Level1 with the playtest action connected. The null check
    // is EXPECT because the fatal ASSERT needs a function that returns void; the reference
    // returned is valid only while this scene is loaded.
    EditorView& OpenEditor() {
        Rt().LoadSceneNow("Editor");
        auto* view = Rt().FindFirstComponent<EditorView>();
        EXPECT_NE(view, nullptr);
        EditorSetup setup;
        setup.document = "levels/Level1.json";
        setup.playtest = [](EditorView& v) { Main::Editor::Playtest::Start(v); };
        view->Open(setup);
        return *view;
    }
    // Searches the root's direct children; the test dereferences the result at once, so the hub's
    // id must be in the level.
    static std::optional<EntryPath> ChildWithId(const SceneDocument& doc, const std::string& id) {
        for (size_t i = 0; i < doc.ChildCount({0}); ++i)
            if (doc.Entry({0, i}).value("id", std::string()) == id) return EntryPath{0, i};
        return std::nullopt;
    }
    fs::path assets_;
    std::unique_ptr<testsupport::TestRuntime> env_;
};

}  // namespace

TEST_F(PlaytestTest, TheGamePlaysTheEditedLevelAndTheEditorComesBackAsItWas) {
    EditorView& view = OpenEditor();
    const EntryPath hub = *ChildWithId(view.Session().Document(), "enemyHub");
    view.Session().Move(hub, {3.0f, 0.0f, -12.0f});  // not saved
    view.Session().Select(hub);
    // The reference values are taken after the move and the selection, just before the playtest,
    // so they hold the state the editor has to return to.
    const std::string edited = view.Session().Document().Text();
    const EditorViewState before = view.ViewState();

    ASSERT_TRUE(Main::Editor::Playtest::Start(view));
    // Frames for the scene change to take place and for the game to get under way before the
    // active scene is checked.
    Frames(10);
    ASSERT_EQ(Rt().ActiveScene()->Name(), Main::Editor::Playtest::kSceneName);
    // The file must be gone while the game is still running, not only after the return to the
    // editor.
    EXPECT_FALSE(fs::exists(assets_ / "scenes" / "EditorPlaytest.json")) << "the generated scene is left behind";
    EXPECT_TRUE(GameManager::IsStarted()) << "the menu was not skipped";
    platform::SceneObject* inGame = Rt().FindObjectByName("Enemy Hub");
    ASSERT_NE(inGame, nullptr);
    // The move was not saved, so x = 3 and z = -12 can only come from the session's document, not
    // from the level file.
    EXPECT_NEAR(inGame->Node().LocalPosition().x, 3.0f, 1e-4f);
    EXPECT_NEAR(inGame->Node().LocalPosition().z, -12.0f, 1e-4f);

    // The running playtest is a component of the played scene; its Return leads back to the
    // editor.
    auto* run = Rt().FindFirstComponent<Main::Editor::Playtest>();
    ASSERT_NE(run, nullptr);
    run->Return();
    Frames(3);
    ASSERT_EQ(Rt().ActiveScene()->Name(), "Editor");
    // The view has to be found again: the earlier reference belonged to the editor scene that the
    // playtest replaced.
    auto* back = Rt().FindFirstComponent<EditorView>();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->IsOpen());
    EXPECT_EQ(back->Session().Document().Text(), edited);
    EXPECT_EQ(back->Session().Selection(), hub);
    EXPECT_TRUE(back->Session().IsModified());
    EXPECT_EQ(back->ViewState().camera.distance, before.camera.distance);
    EXPECT_EQ(back->ViewState().camera.target, before.camera.target);
    // Undo comes last because it changes the document, which the checks of text and modified state
    // above still need as it was.
    EXPECT_TRUE(back->Session().Undo());  // the history came back too
    EXPECT_EQ(Rt().FindFirstComponent<Main::Editor::Playtest>(), nullptr);
}

TEST(Playtest, TheLevelGoesIntoTheLevelContentsAndCollidingIdsAreRefused) {
    // The entry with the id levelContents sits one level down, inside "holder", so the search for
    // it must go below the top objects. The level then becomes its first child.
    const Json main = Json::parse(R"({"objects": [{"id": "a"}, {"id": "holder", "children": [{"id": "levelContents"}]}]})");
    const Json scene = Main::Editor::Playtest::PlaytestScene(main, Json::parse(R"({"id": "level", "name": "L"})"));
    EXPECT_EQ(scene["objects"][1]["children"][0]["children"][0]["id"], "level");
    // The id "a" is already taken in the main scene, so the level is refused.
    EXPECT_THROW(Main::Editor::Playtest::PlaytestScene(main, Json::parse(R"({"id": "a"})")),
                 platform::InvalidOperationException);
    // A main scene without a levelContents entry has no place for the level and is refused with
    // the same exception.
    EXPECT_THROW(Main::Editor::Playtest::PlaytestScene(Json::parse(R"({"objects": []})"), Json::parse("{}")),
                 platform::InvalidOperationException);
}
