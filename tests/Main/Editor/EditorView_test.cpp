// The editor window's GUI pass, headless: every entry of every shipped level
// shown in the inspector (every field shape the game registers), edits made
// in the pass, and a save that refuses a failing level until asked again.

#include <gtest/gtest.h>

#include <filesystem>

#include "Main/Editor/LevelChecker.h"
#include "Main/Editor/LevelList.h"
#include "Main/Editor/PiecePalette.h"
#include "platform/core/Runtime.h"
#include "platform/editor/EditorView.h"
#include "support/TestRuntime.h"

using namespace platform::editor;
namespace fs = std::filesystem;

namespace {

class EditorViewTest : public ::testing::Test {
protected:
    // The whole asset tree is copied because these tests save levels into it. A missing view is a
    // fatal failure here, which keeps the test body from running with a null view_.
    void SetUp() override {
        assets_ = fs::temp_directory_path() / ("hubrush-editorview-" + std::to_string(::getpid()));
        fs::remove_all(assets_);
        fs::copy(HUBRUSH_SOURCE_ASSETS, assets_, fs::copy_options::recursive);
        env_ = std::make_unique<testsupport::TestRuntime>(assets_.string());
        env_->Get().LoadSceneNow("Editor");
        view_ = env_->Get().FindFirstComponent<EditorView>();
        ASSERT_NE(view_, nullptr);
    }
    // The runtime goes first, so nothing still works in the folder when it is deleted.
    void TearDown() override {
        env_.reset();
        fs::remove_all(assets_);
    }
    // The level is a path relative to the asset root. The palette comes from the copied assets,
    // and the checker shares the runtime that shows the view.
    void Open(const std::string& level) {
        EditorSetup setup;
        setup.document = level;
        setup.palette = Main::Editor::PiecePalette::Items(assets_.string());
        setup.check = std::make_shared<Main::Editor::LevelChecker>(env_->Get());
        view_->Open(setup);
    }
    void Frame() { env_->Get().Step(1.0f / 60.0f); }
    fs::path assets_;
    std::unique_ptr<testsupport::TestRuntime> env_;
    EditorView* view_ = nullptr;
};

}  // namespace

TEST_F(EditorViewTest, EveryEntryOfEveryShippedLevelShowsInTheInspector) {
    for (const std::string& level : Main::Editor::LevelList::Shipped(assets_.string())) {
        Open(level);
        // Paths are gathered before any is selected, so that frames do not run in the middle of
        // the walk over the document.
        std::vector<EntryPath> entries;
        view_->Session().Document().ForEachEntry([&](const EntryPath& p, const Json&) { entries.push_back(p); });
        for (const EntryPath& p : entries) {
            view_->Session().Select(p);
            Frame();
            // The selection must survive the frame that draws it.
            EXPECT_EQ(view_->Session().Selection(), p) << level;
        }
        EXPECT_FALSE(view_->Session().IsModified()) << "showing an entry changed " << level;
        EXPECT_TRUE(view_->Preview()->Error().empty()) << view_->Preview()->Error();
    }
}

TEST_F(EditorViewTest, ASaveOfAFailingLevelWaitsForSaveAnywayAndThenWritesIt) {
    const std::string level = Main::Editor::LevelList::Shipped(assets_.string()).at(0);
    Open(level);
    Frame();
    EditSession& s = view_->Session();
    std::optional<EntryPath> hub;
    // Looks through the direct children of the root entry. A child without an id compares as an
    // empty string, and if several match the last one is kept.
    for (size_t i = 0; i < s.Document().ChildCount({0}); ++i)
        if (s.Document().Entry({0, i}).value("id", std::string()) == "enemyHub") hub = EntryPath{0, i};
    ASSERT_TRUE(hub);
    s.Move(*hub, {300, 0, 0});  // off the ground: no path reaches it
    Frame();  // the preview follows the edit
    EXPECT_NEAR(view_->Preview()->ObjectAt(*hub)->Node().Position().x, 300.0f, 1e-3f);
    // Taken after the edit and before the refused save, so an equal time afterwards shows that the
    // file was not touched.
    const auto before = fs::last_write_time(assets_ / level);
    EXPECT_FALSE(view_->Save(false));
    // Exactly one problem, and it points at the moved hub; the move must not trip other checks.
    ASSERT_EQ(view_->Problems().size(), 1u);
    EXPECT_EQ(view_->Problems()[0].entry, hub);
    EXPECT_EQ(fs::last_write_time(assets_ / level), before) << "saved without a warning";
    EXPECT_TRUE(s.IsModified());
    Frame();  // the problem is shown beside the hub

    // The problem is still there; passing true is what lets the save through.
    ASSERT_TRUE(view_->Save(true));
    EXPECT_FALSE(s.IsModified());
    // Read back from disk, not from the session. The text comparison also shows that whole numbers
    // are written as 300 and not 300.0.
    const SceneDocument saved = SceneDocument::FromFile((assets_ / level).string(), level);
    EXPECT_EQ(saved.Entry(*hub)["position"].dump(), "[300,0,0]");
    EXPECT_TRUE(fs::exists(view_->ViewStatePath()));
}
