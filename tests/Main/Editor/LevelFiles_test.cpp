// The shipped levels and scenes through the editor: unchanged they save as
// the same bytes; one move changes one line and still loads where it was put.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Main/Editor/LevelList.h"
#include "platform/core/LoadContext.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/EditSession.h"
#include "support/TestRuntime.h"

using namespace platform::editor;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the line ends as they are on disk, which the byte-for-byte comparisons below
// depend on. A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// getline drops the line end, so text with and without a final newline gives the same list. A
// difference there shows only where whole texts are compared.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// Lines of a and of b between their common first and last lines.
std::pair<std::vector<std::string>, std::vector<std::string>> ChangedLines(const std::string& a, const std::string& b) {
    const auto la = Lines(a), lb = Lines(b);
    size_t head = 0;
    while (head < la.size() && head < lb.size() && la[head] == lb[head]) ++head;
    // The tail may use only lines the head has not taken, or a repeated line would count twice and
    // the ranges below would cross. For A,A against A,A,A the head is 2, the tail stays 0, and the
    // result is nothing against one A.
    size_t tail = 0;
    while (tail < la.size() - head && tail < lb.size() - head && la[la.size() - 1 - tail] == lb[lb.size() - 1 - tail])
        ++tail;
    return {{la.begin() + head, la.end() - tail}, {lb.begin() + head, lb.end() - tail}};
}

// Paths are relative to the asset root, as the tests join them to it. The scenes folder is read
// without its subfolders, and only .json files count.
std::vector<std::string> ShippedFiles() {
    std::vector<std::string> files = Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS);
    for (const auto& e : fs::directory_iterator(fs::path(HUBRUSH_SOURCE_ASSETS) / "scenes"))
        if (e.path().extension() == ".json") files.push_back("scenes/" + e.path().filename().string());
    return files;
}

}  // namespace

TEST(LevelFiles, TheGameShipsLevelsAndTheEditorFindsThemByNumberOrFile) {
    const auto levels = Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS);
    // Fatal, since levels[0] and levels[1] are read below.
    ASSERT_GE(levels.size(), 2u);
    // An empty argument means the first level and numbers count from 1, so "2" is levels[1]. A
    // relative and a full path both come back as the relative one.
    EXPECT_EQ(Main::Editor::LevelList::Resolve("", HUBRUSH_SOURCE_ASSETS), levels[0]);
    EXPECT_EQ(Main::Editor::LevelList::Resolve("2", HUBRUSH_SOURCE_ASSETS), levels[1]);
    EXPECT_EQ(Main::Editor::LevelList::Resolve(levels[1], HUBRUSH_SOURCE_ASSETS), levels[1]);
    EXPECT_EQ(Main::Editor::LevelList::Resolve((fs::path(HUBRUSH_SOURCE_ASSETS) / levels[1]).string(),
                                               HUBRUSH_SOURCE_ASSETS),
              levels[1]);
    // In turn: a number below the first, a number past the list, a file that does not exist, and a
    // path that leads out of the assets.
    for (const char* bad : {"0", "999", "levels/NoSuchLevel.json", "../CMakeLists.txt"})
        EXPECT_THROW(Main::Editor::LevelList::Resolve(bad, HUBRUSH_SOURCE_ASSETS), platform::ArgumentException) << bad;
}

TEST(LevelFiles, EveryShippedLevelAndSceneSavesUnchangedAsTheSameBytes) {
    for (const std::string& rel : ShippedFiles()) {
        const std::string original = ReadText(fs::path(HUBRUSH_SOURCE_ASSETS) / rel);
        EditSession s(SceneDocument::FromText(original, rel), HUBRUSH_SOURCE_ASSETS);
        // Compared once before the components are read and once after, so a failure tells whether
        // loading and writing changed the text or the reading did.
        EXPECT_EQ(s.Document().Text(), original) << rel;
        // Reading every entry's components (what the inspector does) changes nothing.
        s.Document().ForEachEntry([&](const EntryPath& p, const Json&) { (void)s.Components(p); });
        EXPECT_EQ(s.Document().Text(), original) << rel;
    }
}

TEST(LevelFiles, MovingOnePieceOfAShippedLevelChangesOneLineAndLoadsThere) {
    for (const std::string& rel : Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS)) {
        const std::string original = ReadText(fs::path(HUBRUSH_SOURCE_ASSETS) / rel);
        EditSession s(SceneDocument::FromText(original, rel), HUBRUSH_SOURCE_ASSETS);
        ASSERT_GT(s.Document().ChildCount({0}), 1u) << rel;
        // The second child of the root, which is why the level must have more than one.
        const EntryPath piece{0, 1};
        s.Move(piece, {9.0f, 0.0f, 1.5f});
        const std::string saved = s.Document().Text();
        // The old side may be empty: a piece without a position line gains one, while a piece with
        // one has it replaced. The new side is one line in both cases.
        const auto [was, now] = ChangedLines(original, saved);
        EXPECT_LE(was.size(), 1u) << rel;
        ASSERT_EQ(now.size(), 1u) << rel << "\n" << saved;
        // Whole numbers are written without a fraction, so 9.0f appears as 9.
        EXPECT_NE(now[0].find("[9, 0, 1.5]"), std::string::npos) << now[0];

        // The saved text is a level the engine builds, with the piece moved.
        testsupport::TestRuntime env(HUBRUSH_SOURCE_ASSETS);
        platform::LoadContext ctx(&env.Get(), rel);
        platform::BuiltTree tree = platform::ObjectBuilder::BuildOne(env.Get(), nlohmann::json::parse(saved), ctx, true);
        ASSERT_EQ(tree.roots.size(), 1u);
        const auto& children = tree.roots[0]->Node().Children();
        ASSERT_GT(children.size(), 1u);
        // The built children keep the order of the document, so index 1 is the entry moved above.
        // Exact comparison works because 9, 0 and 1.5 have exact float values.
        EXPECT_EQ(children[1]->LocalPosition(), glm::vec3(9.0f, 0.0f, 1.5f)) << rel;
        // The built tree is taken down by hand, from the last object to the first: components are
        // marked dead before their object, and only then is the pointer released. This happens
        // while env still lives.
        for (auto it = tree.objects.rbegin(); it != tree.objects.rend(); ++it) {
            for (auto& c : (*it)->Components()) c->MarkDead();
            (*it)->MarkDead();
            it->reset();
        }
        // One undo must restore the exact bytes, so a position line that the move added has to go
        // again.
        s.Undo();
        EXPECT_EQ(s.Document().Text(), original) << rel;
    }
}

TEST(PanelFields, ThePanelsOperationShowsItsNamesInTools) {
    // The type is looked up by its full dotted name, without a runtime; each pointer is asserted
    // before it is followed.
    const platform::TypeInfo* type = platform::TypeRegistry::Instance().Find("Codebase.LevelFolder.ClonePanelFolder.ChangingPanels");
    ASSERT_NE(type, nullptr);
    const platform::FieldInfo* field = type->FindField("_type");
    ASSERT_NE(field, nullptr);
    // Each name is a pair whose second part is the text compared here. The size check comes first
    // because index 3 is read.
    ASSERT_EQ(field->shape.names.size(), 4u);
    EXPECT_EQ(field->shape.names[1].second, "Division");
    EXPECT_EQ(field->shape.names[3].second, "Subtraction");
}
