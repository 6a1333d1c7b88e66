// The check before a level is saved: shipped levels pass; a level that does
// not load, has no ground or cannot be crossed says so at the right entry.

#include <gtest/gtest.h>

#include <functional>

#include "Main/Editor/LevelChecker.h"
#include "Main/Editor/LevelList.h"
#include "platform/editor/EditSession.h"
#include "support/TestRuntime.h"

using namespace platform::editor;

namespace {

// Looks only at the direct children of entry {0}, the level's root; an id nested deeper gives
// nullopt. Entries without an id read as an empty string and so do not match. The edits below
// dereference the result at once, so the ids they name must exist in the level.
std::optional<EntryPath> ChildWithId(const SceneDocument& doc, const std::string& id) {
    for (size_t i = 0; i < doc.ChildCount({0}); ++i)
        if (doc.Entry({0, i}).value("id", std::string()) == id) return EntryPath{0, i};
    return std::nullopt;
}

}  // namespace

TEST(LevelChecker, EveryShippedLevelPasses) {
    testsupport::TestRuntime env(HUBRUSH_SOURCE_ASSETS);
    Main::Editor::LevelChecker check(env.Get());
    for (const std::string& rel : Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS)) {
        const SceneDocument doc = SceneDocument::FromFile(std::string(HUBRUSH_SOURCE_ASSETS) + "/" + rel, rel);
        const auto problems = check.Check(doc);
        // A non-fatal failure for each problem, so one run lists the problems of all the levels
        // instead of stopping at the first.
        for (const auto& p : problems) ADD_FAILURE() << rel << ": " << p.message;
    }
}

TEST(LevelChecker, EachBrokenLevelIsReportedAtItsEntry) {
    testsupport::TestRuntime env(HUBRUSH_SOURCE_ASSETS);
    Main::Editor::LevelChecker check(env.Get());
    const std::string rel = Main::Editor::LevelList::Shipped(HUBRUSH_SOURCE_ASSETS).at(0);
    struct Case {
        const char* what;
        std::function<void(EditSession&)> edit;
        const char* message;
        const char* entryId;  // nullptr: the level itself
    };
    // Each edit breaks one thing, because the loop below demands exactly one problem. The entry
    // reported need not be the one edited: moving playerSpawn is reported at playerTarget.
    const Case cases[] = {
        {"the enemy hub far off the ground",
         [](EditSession& s) { s.Move(*ChildWithId(s.Document(), "enemyHub"), {200, 0, -14}); },
         "no path on the navigation mesh from the player's spawn point", "enemyHub"},
        {"the player's spawn point off the ground",
         [](EditSession& s) { s.Move(*ChildWithId(s.Document(), "playerSpawn"), {0, 0, 300}); },
         "spawn point (0.0, 0.0, 300.0) is off the navigation mesh", "playerTarget"},
        {"no ground", [](EditSession& s) { s.Delete(*ChildWithId(s.Document(), "ground")); }, "does not load", nullptr},
        {"a field of an unknown value",
         [](EditSession& s) {
             const EntryPath hub = *ChildWithId(s.Document(), "enemyHub");
             // SetField takes the component's view, so the component is first found by its type
             // name among those on the hub.
             for (const auto& v : s.Components(hub))
                 if (v.type == "Codebase.CharacterHubFolder.CharacterHubLife") s.SetField(hub, v, "_healthCount", "many");
         },
         "does not load", "enemyHub"},
    };
    for (const Case& c : cases) {
        // A fresh session from the file for each case, so that broken pieces do not add up; only
        // the checker is shared.
        EditSession s(SceneDocument::FromFile(std::string(HUBRUSH_SOURCE_ASSETS) + "/" + rel, rel), HUBRUSH_SOURCE_ASSETS);
        c.edit(s);
        const auto problems = check.Check(s.Document());
        // Fatal, because problems[0] is read right after; the message itself reads it only when
        // the list is not empty.
        ASSERT_EQ(problems.size(), 1u) << c.what << (problems.empty() ? "" : ": " + problems[0].message);
        EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << c.what << ": " << problems[0].message;
        if (c.entryId) {
            EXPECT_EQ(problems[0].entry, ChildWithId(s.Document(), c.entryId)) << c.what;
        }
    }
}
