// The editor's document model and command layer: the readable file form,
// edits that keep a file minimal, and undo/redo back to the original bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/editor/EditSession.h"
#include "platform/editor/PaletteItem.h"
#include "platform/editor/ReadableJson.h"

using namespace platform::editor;
namespace fs = std::filesystem;

namespace {

// An asset folder with one obstacle template, removed afterwards.
class EditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("hubrush-editor-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(root_ / "templates");
        // Tests rely on these values as the inherited ones: scale [2, 1, 2], mesh "Cube" and no
        // position. An entry that is set back to them loses its own key.
        Write("templates/Block.json", R"({
 "name": "Block",
 "scale": [2, 1, 2],
 "components": [
  {
   "type": "Platform.MeshDrawer",
   "mesh": "Cube"
  },
  {
   "type": "Platform.BoxCollider"
  }
 ]
}
)");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Write(const std::string& rel, const std::string& text) {
        // Binary mode keeps line endings as given, with no translation on platforms that would do
        // one.
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    // The document comes from the text and its path is just a name; the root folder is where the
    // session finds the templates.
    EditSession Open(const std::string& text) {
        return EditSession(SceneDocument::FromText(text, "levels/Test.json"), root_.string());
    }
    fs::path root_;
};

// Path {0} is the root, {0, 0} the block made from the template and {0, 1} the marker. Several
// tests compare the output with this text byte for byte, so its spacing matters as much as its
// values.
const char* kLevel = R"({
 "name": "Level",
 "components": [
  {
   "type": "Platform.MeshDrawer",
   "mesh": "Plane"
  }
 ],
 "children": [
  {
   "id": "a",
   "template": "templates/Block.json",
   "position": [1, 0, 2.5]
  },
  {
   "name": "Marker",
   "position": [0, 0, -4],
   "rotation": [0, 45, 0]
  }
 ]
}
)";

// Returns a reference into views. A temporary list passed straight in lives until the end of the
// full expression, which is enough for a SetField call; to keep the result under a name, the list
// needs a variable of its own.
const ComponentView& ViewOf(const std::vector<ComponentView>& views, const std::string& type) {
    for (const auto& v : views)
        if (v.type == type) return v;
    throw std::runtime_error("no component " + type);
}

}  // namespace

TEST(ReadableJson, NewContentPutsShortShallowContainersOnOneLine) {
    const Json j = ParseOrderedJson(R"({"z": 1, "a": [1, 2.5, -3], "m": {"e": [], "o": {}, "s": ["x", "y"]},
        "t": "\u00e9", "f": 1.0, "deep": {"c": [{"type": "T"}]},
        "long": ["aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"]})",
                                    "t");
    // Keys keep their order and 1.0 keeps its decimal point, while the escaped character comes out
    // as its two UTF-8 bytes. "deep" is broken up because it nests one level further than "m", and
    // "long" because of its length.
    EXPECT_EQ(WriteReadableJson(j),
              "{\n  \"z\": 1,\n  \"a\": [1, 2.5, -3],\n  \"m\": {\"e\": [], \"o\": {}, \"s\": [\"x\", \"y\"]},\n"
              "  \"t\": \"\xC3\xA9\",\n  \"f\": 1.0,\n  \"deep\": {\n    \"c\": [{\"type\": \"T\"}]\n  },\n"
              "  \"long\": [\n    \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\",\n"
              "    \"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb\"\n  ]\n}\n");
}

// A hand-formatted file: odd line breaks, "1.0", three-space indentation.
const char* kHandWritten = R"({
   "objects": [
      {"id": "a", "position": [1.0, 0, 2],   "tag": "T"},
      {
         "id": "b",
         "scale": [
            2,
            2,
            2
         ]
      },
      {"id": "c"}
   ],
   "extra": {"k": 1}
}
)";

TEST(ReadableJson, RewritingAgainstTheOldTextKeepsTheTextOfWhatDidNotChange) {
    const Json before = ParseOrderedJson(kHandWritten, "t");
    // The layout pairs the parsed values with the text they came from, which lets the writer reuse
    // the original spelling of unchanged parts.
    const JsonLayout layout = JsonLayout::Scan(kHandWritten, before);
    EXPECT_EQ(layout.IndentUnit(), 3);
    // Nothing changed, so even the three spaces before "tag" come back.
    EXPECT_EQ(WriteReadableJson(before, &layout), kHandWritten);

    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // A changed value costs its containers their old formatting, but unchanged siblings keep
    // theirs. In the first case the spaces before "tag" shrink to one while [1.0, 0, 2] stays as
    // it was; in the second the vector moves to one line and the other entries don't change.
    const Case cases[] = {
        {"a value in a one-line entry", [](Json& j) { j["objects"][0]["tag"] = "U"; },
         R"({
   "objects": [
      {"id": "a", "position": [1.0, 0, 2], "tag": "U"},
      {
         "id": "b",
         "scale": [
            2,
            2,
            2
         ]
      },
      {"id": "c"}
   ],
   "extra": {"k": 1}
}
)"},
        {"a vector written one number a line", [](Json& j) { j["objects"][1]["scale"][1] = 3; },
         R"({
   "objects": [
      {"id": "a", "position": [1.0, 0, 2],   "tag": "T"},
      {
         "id": "b",
         "scale": [2, 3, 2]
      },
      {"id": "c"}
   ],
   "extra": {"k": 1}
}
)"},
        {"an entry inserted in the middle",
         [](Json& j) { j["objects"].insert(j["objects"].begin() + 1, Json::object({{"id", "n"}})); },
         R"({
   "objects": [
      {"id": "a", "position": [1.0, 0, 2],   "tag": "T"},
      {"id": "n"},
      {
         "id": "b",
         "scale": [
            2,
            2,
            2
         ]
      },
      {"id": "c"}
   ],
   "extra": {"k": 1}
}
)"},
        {"an entry removed", [](Json& j) { j["objects"].erase(j["objects"].begin()); },
         R"({
   "objects": [
      {
         "id": "b",
         "scale": [
            2,
            2,
            2
         ]
      },
      {"id": "c"}
   ],
   "extra": {"k": 1}
}
)"},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so edits don't add up, while the layout remains that of
        // the original text.
        Json after = before;
        c.edit(after);
        EXPECT_EQ(WriteReadableJson(after, &layout), c.expected) << c.what;
    }
}

TEST(ReadableJson, FloatsAreWrittenInTheirShortestForm) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{0.62f, "0.62"}, Case{3.0f, "3"}, Case{-1.25f, "-1.25"}, Case{1e-7f, "1e-07"},
                          Case{0.1f, "0.1"}}) {
        // Widened to double, 0.62f would print as 0.6200000047683716. The helper gives the
        // shortest text for the float, and whole numbers lose the decimal point.
        EXPECT_EQ(FloatValue(c.value).dump(), c.text) << c.value;
    }
}

TEST(ReadableJson, ABadFileNamesItself) {
    try {
        // The second argument is just the name that the error reports; no such file is read.
        ParseOrderedJson("{\"a\": ", "levels/Broken.json");
        FAIL();
    } catch (const platform::DataFileError& e) {
        EXPECT_EQ(e.File(), "levels/Broken.json");
    }
}

TEST_F(EditFixture, AnUnchangedDocumentWritesItsOwnBytes) {
    EXPECT_EQ(Open(kLevel).Document().Text(), kLevel);
}

TEST_F(EditFixture, PathsAddressTheTemplateRootAndItsChildren) {
    EditSession s = Open(kLevel);
    const SceneDocument& d = s.Document();
    EXPECT_EQ(d.Kind(), DocumentKind::Template);
    EXPECT_EQ(d.RootCount(), 1u);
    EXPECT_EQ(d.ChildCount({0}), 2u);
    EXPECT_EQ(d.Entry({0, 1})["name"], "Marker");
    EXPECT_FALSE(d.Has({0, 2}));
    // A template document has a single root, so there is no second top-level entry.
    EXPECT_FALSE(d.Has({1}));
    EXPECT_THROW(d.Entry({0, 5}), platform::ArgumentOutOfRangeException);
    EXPECT_EQ(s.DisplayName({0, 0}), "Block");  // from the template
}

TEST_F(EditFixture, MovingWritesThePositionAndMovingBackToTheInheritedValueRemovesIt) {
    EditSession s = Open(kLevel);
    s.Move({0, 0}, {3, 0, 2.5f});
    EXPECT_EQ(s.Document().Entry({0, 0})["position"].dump(), "[3,0,2.5]");
    // The template gives no position, so the inherited one is the origin. Writing that value again
    // would be redundant, and the key is dropped.
    s.Move({0, 0}, {0, 0, 0});  // the template's own position
    EXPECT_FALSE(s.Document().Entry({0, 0}).contains("position"));
    // A key the entry did not have goes in its documented place.
    s.Rotate({0, 0}, {0, 90, 0});
    const Json& e = s.Document().Entry({0, 0});
    std::vector<std::string> keys;
    for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "rotation", "template"}));
    // Scale back to the template's [2, 1, 2] leaves nothing.
    s.Scale({0, 0}, {2, 1, 2});
    EXPECT_FALSE(s.Document().Entry({0, 0}).contains("scale"));
}

TEST_F(EditFixture, TheInspectorSeesInheritedAndOwnComponentsWithEveryRegisteredField) {
    EditSession s = Open(kLevel);
    const auto views = s.Components({0, 0});
    ASSERT_EQ(views.size(), 2u);
    const ComponentView& drawer = ViewOf(views, "Platform.MeshDrawer");
    EXPECT_FALSE(drawer.own);
    EXPECT_EQ(drawer.values["mesh"], "Cube");
    EXPECT_TRUE(drawer.values.contains("materials"));
    // Neither the level nor the template mentions "enabled": the value comes from the component
    // type's default.
    EXPECT_EQ(drawer.values["enabled"], true);
    const auto rootViews = s.Components({0});
    const ComponentView& own = ViewOf(rootViews, "Platform.MeshDrawer");
    EXPECT_TRUE(own.own);
    EXPECT_EQ(own.values["mesh"], "Plane");
    const auto* info = platform::TypeRegistry::Instance().Find("Platform.MeshDrawer");
    ASSERT_NE(info, nullptr);
    // Walks the registered fields instead of a fixed list, so a field added to the drawer later is
    // covered too.
    for (const auto& f : info->fields) EXPECT_TRUE(drawer.values.contains(f.name)) << f.name;
}

TEST_F(EditFixture, SettingATemplateFieldWritesASetAndSettingItBackRemovesIt) {
    EditSession s = Open(kLevel);
    // The component belongs to the template, so the change goes into the entry's "set" list under
    // the component's type, and the template itself stays as it is.
    s.SetField({0, 0}, ViewOf(s.Components({0, 0}), "Platform.MeshDrawer"), "mesh", "Sphere");
    EXPECT_EQ(s.Document().Entry({0, 0})["set"].dump(), R"([{"type":"Platform.MeshDrawer","mesh":"Sphere"}])");
    EXPECT_EQ(ViewOf(s.Components({0, 0}), "Platform.MeshDrawer").values["mesh"], "Sphere");
    // The view is fetched again before each edit, because one taken earlier still holds the values
    // from before.
    s.SetField({0, 0}, ViewOf(s.Components({0, 0}), "Platform.MeshDrawer"), "enabled", false);
    // This matches the template again, so "mesh" leaves the list while the "enabled" override
    // stays.
    s.SetField({0, 0}, ViewOf(s.Components({0, 0}), "Platform.MeshDrawer"), "mesh", "Cube");
    EXPECT_EQ(s.Document().Entry({0, 0})["set"].dump(), R"([{"type":"Platform.MeshDrawer","enabled":false}])");
    // With the last override gone, the item and the whole "set" key go too, which brings back the
    // original bytes.
    s.SetField({0, 0}, ViewOf(s.Components({0, 0}), "Platform.MeshDrawer"), "enabled", true);
    EXPECT_FALSE(s.Document().Entry({0, 0}).contains("set"));
    EXPECT_EQ(s.Document().Text(), kLevel);
}

TEST_F(EditFixture, SettingAnOwnFieldToItsDefaultLeavesItOut) {
    EditSession s = Open(kLevel);
    // A component of the entry's own has no template to inherit from, so the type's default
    // decides whether the key is written.
    s.SetField({0}, ViewOf(s.Components({0}), "Platform.MeshDrawer"), "mesh", "Cube");  // the drawer's default
    EXPECT_FALSE(s.Document().Entry({0})["components"][0].contains("mesh"));
    s.SetField({0}, ViewOf(s.Components({0}), "Platform.MeshDrawer"), "materials",
               Json::array({Json::object({{"asset", "materials/Ground"}})}));
    EXPECT_EQ(s.Document().Entry({0})["components"][0].dump(),
              R"({"type":"Platform.MeshDrawer","materials":[{"asset":"materials/Ground"}]})");
}

TEST_F(EditFixture, AddDuplicateAndDeleteSelectWhatTheyMake) {
    EditSession s = Open(kLevel);
    // New entries go to the end of the children, here after the block and the marker.
    const EntryPath added = s.AddFromTemplate({0}, "templates/Block.json", {4, 0, 0});
    EXPECT_EQ(added, (EntryPath{0, 2}));
    EXPECT_EQ(s.Selection(), added);
    EXPECT_EQ(s.Document().Entry(added).dump(), R"({"position":[4,0,0],"template":"templates/Block.json"})");
    // The copy is placed right after its source, which moves later entries up by one. The offset
    // is added on x, 1 + 1 = 2, and the id becomes "a_2" so that it stays unique.
    const EntryPath copy = s.Duplicate({0, 0}, 1.0f);
    EXPECT_EQ(copy, (EntryPath{0, 1}));
    EXPECT_EQ(s.Document().Entry(copy).dump(),
              R"({"id":"a_2","template":"templates/Block.json","position":[2,0,2.5]})");
    s.Delete(copy);
    EXPECT_FALSE(s.Selection().has_value());
    EXPECT_EQ(s.Document().ChildCount({0}), 3u);
    // The root of a template document cannot be deleted, and a failed edit, like the missing
    // template below, leaves the child count unchanged.
    EXPECT_THROW(s.Delete({0}), platform::InvalidOperationException);
    EXPECT_THROW(s.AddFromTemplate({0}, "templates/Missing.json", {}), platform::DataFileError);
    EXPECT_EQ(s.Document().ChildCount({0}), 3u);
}

TEST_F(EditFixture, UndoingEveryEditGivesBackTheOriginalBytesAndRedoReplaysThem) {
    EditSession s = Open(kLevel);
    // Selecting is no undo step: the count below covers the eight edits alone. The selection does
    // come back when they are undone.
    s.Select(EntryPath{0, 1});
    s.Move({0, 1}, {5, 0, -4});
    s.SetField({0, 0}, ViewOf(s.Components({0, 0}), "Platform.MeshDrawer"), "mesh", "Capsule");
    s.AddFromTemplate({0}, "templates/Block.json", {0, 0, 9});
    s.Duplicate({0, 0}, 2.0f);
    // The children are now the block, its copy, the marker and the added block. The four deletes
    // take the marker, the copy, the block and finally the added one, which has moved to index 0
    // by then.
    s.Delete({0, 2});
    s.Delete({0, 1});
    s.Delete({0, 0});
    s.Delete({0, 0});  // the last child: "children" goes
    EXPECT_FALSE(s.Document().Entry({0}).contains("children"));
    const std::string edited = s.Document().Text();
    int undone = 0;
    while (s.Undo()) ++undone;
    EXPECT_EQ(undone, 8);
    EXPECT_EQ(s.Document().Text(), kLevel);
    EXPECT_EQ(s.Selection(), (EntryPath{0, 1}));  // as before the first edit
    EXPECT_FALSE(s.IsModified());
    while (s.Redo()) {
    }
    EXPECT_EQ(s.Document().Text(), edited);
    EXPECT_TRUE(s.IsModified());
}

TEST_F(EditFixture, ANewEditAfterUndoDropsTheRedoSideAndAnEditThatChangesNothingIsNoEdit) {
    EditSession s = Open(kLevel);
    s.Move({0, 1}, {1, 0, 0});
    s.Undo();
    s.Move({0, 1}, {2, 0, 0});
    EXPECT_FALSE(s.Redo());
    const uint64_t revision = s.Revision();
    // The marker already stands there, so neither the revision nor the history moves.
    s.Move({0, 1}, {2, 0, 0});
    EXPECT_EQ(s.Revision(), revision);
    // The first move was undone and then dropped by the second, which is the one step left.
    EXPECT_EQ(s.History().History().size(), 1u);
}

TEST_F(EditFixture, ASceneDocumentEditsItsRootList) {
    const char* scene = "{\n \"objects\": [\n  {\n   \"name\": \"A\"\n  }\n ]\n}\n";
    EditSession s = Open(scene);
    EXPECT_EQ(s.Document().Kind(), DocumentKind::Scene);
    // An empty path stands for the top level, so the entry joins the "objects" list at index 1.
    const EntryPath p = s.Add({}, Json::object({{"name", "B"}}));
    EXPECT_EQ(p, (EntryPath{1}));
    s.Delete({0});
    // Deleting the first entry moved B from index 1 to 0.
    EXPECT_EQ(s.Document().Entry({0})["name"], "B");
    s.Undo();
    s.Undo();
    EXPECT_EQ(s.Document().Text(), scene);
}

namespace {
// A root component that lists pieces, as a level lists its hubs.
class Roster : public platform::Behaviour {
public:
    // Describing the field is what lets the session see and edit "pieces"; in the file each
    // reference is an object with a "ref" id.
    static void Describe(platform::TypeBuilder<Roster>& t) { t.Field("pieces", &Roster::pieces); }
    std::vector<platform::Ref<platform::SceneObject>> pieces;
};
}  // namespace
PLATFORM_REGISTER_COMPONENT(Roster, "Test.Roster")

TEST_F(EditFixture, APaletteItemIsAddedSetAndLinkedAsOneUndoStep) {
    const char* level = R"({
 "name": "Level",
 "components": [
  {"type": "Test.Roster", "pieces": [{"ref": "block"}]}
 ],
 "children": [
  {"id": "block", "template": "templates/Block.json"}
 ]
}
)";
    EditSession s = Open(level);
    PaletteItem item;
    item.label = "Round block";
    item.templatePath = "templates/Block.json";
    item.set = Json::array({Json::object({{"type", "Platform.MeshDrawer"}, {"mesh", "Sphere"}})});
    item.links = {{"Test.Roster", "pieces", ""}};
    // The level already has an entry called "block", so the new one becomes "block2".
    item.idBase = "block";
    const EntryPath added = AddPaletteItem(s, item, {0}, {2, 0, 3});
    EXPECT_EQ(s.Selection(), added);
    EXPECT_EQ(s.Document().Entry(added).dump(),
              R"({"id":"block2","position":[2,0,3],"template":"templates/Block.json","set":[{"type":"Platform.MeshDrawer","mesh":"Sphere"}]})");
    EXPECT_EQ(s.Document().Entry({0})["components"][0]["pieces"].dump(), R"([{"ref":"block"},{"ref":"block2"}])");
    // Adding the entry, applying its preset and linking it into the roster count as one step, so a
    // single Undo restores the file.
    EXPECT_EQ(s.History().History().size(), 1u);
    s.Undo();
    EXPECT_EQ(s.Document().Text(), level);

    // A preset naming a component the template lacks changes nothing.
    item.set = Json::array({Json::object({{"type", "Platform.Camera"}, {"fieldOfView", 30}})});
    EXPECT_THROW(AddPaletteItem(s, item, {0}, {}), platform::ArgumentException);
    EXPECT_EQ(s.Document().Text(), level);
    // The failed add is no edit: the undone one can still be redone.
    EXPECT_TRUE(s.Redo());
    // The redo brings back the entry that was undone, next to the original block.
    EXPECT_EQ(s.Document().ChildCount({0}), 2u);
}
