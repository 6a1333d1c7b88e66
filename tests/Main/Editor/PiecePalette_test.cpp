// Every piece of the palette added to a shipped level: the level still
// loads and passes its check, and the piece joins the lists that paint and
// count it.

#include <gtest/gtest.h>

#include "Main/Editor/LevelChecker.h"
#include "Main/Editor/LevelList.h"
#include "Main/Editor/PiecePalette.h"
#include "platform/editor/EditSession.h"
#include "support/TestRuntime.h"

using namespace platform::editor;

TEST(PiecePalette, EveryPieceAddsToALevelThatStillPassesItsCheck) {
    testsupport::TestRuntime env(HUBRUSH_SOURCE_ASSETS);
    Main::Editor::LevelChecker check(env.Get());
    const auto items = Main::Editor::PiecePalette::Items(HUBRUSH_SOURCE_ASSETS);
    ASSERT_GE(items.size(), 11u) << "panels of each kind, four obstacles, an enemy hub and ground";
    const std::string rel = Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS).at(0);
    for (const PaletteItem& item : items) {
        // Every piece starts from the shipped file, so earlier additions cannot affect the check,
        // the lists or the history count.
        EditSession s(SceneDocument::FromFile(std::string(HUBRUSH_SOURCE_ASSETS) + "/" + rel, rel), HUBRUSH_SOURCE_ASSETS);
        const EntryPath added = AddPaletteItem(s, item, {0}, {2.0f, 0.0f, 5.0f});
        const std::string id = s.Document().Entry(added).value("id", std::string());
        // An empty id would also match a list entry without a "ref" in the loop below, since both
        // read as an empty string; this check rules out such a false match.
        EXPECT_FALSE(id.empty()) << item.label;
        for (const auto& p : check.Check(s.Document())) ADD_FAILURE() << item.label << ": " << p.message;
        // A link names a component type on the root and one of its list fields. The piece counts
        // as listed when some entry of that list refers to its id.
        for (const PaletteItem::Link& link : item.links) {
            bool listed = false;
            for (const ComponentView& v : s.Components({0}))
                if (v.type == link.ownerType)
                    for (const Json& ref : v.values[link.field]) listed = listed || ref.value("ref", std::string()) == id;
            EXPECT_TRUE(listed) << item.label << " is not in " << link.ownerType << "." << link.field;
        }
        // Adding the piece and entering it in its lists must make one history entry together, not
        // one for each change.
        EXPECT_EQ(s.History().History().size(), 1u) << item.label;
    }
}
