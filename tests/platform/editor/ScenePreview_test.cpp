// The editor's preview: a document built inert, drawn, and picked by ray.

#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/editor/ScenePreview.h"
#include "platform/render/Renderer.h"
#include "support/TestRuntime.h"

using namespace platform::editor;

namespace {

// Entry paths are child indices from the root: Level is {0}, Box {0, 0}, Ball {0, 1}, Hat {0, 1,
// 0} and Hidden {0, 2}. Hat names no mesh and is expected to draw as a cube.
const char* kDoc = R"({
  "name": "Level",
  "components": [{"type": "Platform.MeshDrawer", "mesh": "Plane"}],
  "children": [
    {"name": "Box", "position": [3, 0.5, 0], "components": [{"type": "Platform.MeshDrawer", "mesh": "Cube"}]},
    {"name": "Ball", "position": [-3, 1, 0], "scale": [2, 2, 2],
     "components": [{"type": "Platform.MeshDrawer", "mesh": "Sphere"}],
     "children": [{"name": "Hat", "position": [0, 0.75, 0], "components": [{"type": "Platform.MeshDrawer"}]}]},
    {"name": "Hidden", "active": false, "position": [0, 0.5, 4],
     "components": [{"type": "Platform.MeshDrawer", "mesh": "Cube"}]}
  ]
}
)";

class PreviewTest : public ::testing::Test {
protected:
    testsupport::TestRuntime env{HUBRUSH_TEST_ASSETS};
    platform::Runtime& rt = env.Get();
    // The list is built anew before its statistics are read, so the count reflects the preview as
    // it is now.
    int DrawnInstances() { return [&] { rt.GetSubsystem<platform::Renderer>().BuildDrawList(); return rt.GetSubsystem<platform::Renderer>().Stats().meshInstances; }(); }
};

}  // namespace

TEST_F(PreviewTest, BuildsEveryEntryInertAndDrawsTheActiveOnes) {
    ScenePreview p(rt);
    ASSERT_TRUE(p.Rebuild(SceneDocument::FromText(kDoc, "levels/T.json"))) << p.Error();
    platform::SceneObject* box = p.ObjectAt({0, 0});
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Name(), "Box");
    EXPECT_TRUE(box->IsTemplate());  // no engine moment runs on it
    EXPECT_EQ(p.ObjectAt({0, 1, 0})->Name(), "Hat");
    // The two lookups must be inverse: path to object, then object back to the same path.
    EXPECT_EQ(p.EntryOf(*p.ObjectAt({0, 1, 0})), (EntryPath{0, 1, 0}));
    EXPECT_EQ(DrawnInstances(), 4);  // plane, box, ball, hat; not the inactive one
}

TEST_F(PreviewTest, APickSelectsTheNearestDrawnThingAndSkipsShallowEntries) {
    ScenePreview p(rt);
    ASSERT_TRUE(p.Rebuild(SceneDocument::FromText(kDoc, "levels/T.json")));
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        // The shortest path length a hit may have: 1 lets the root be picked, 2 leaves it out.
        size_t minDepth;
        std::optional<EntryPath> expected;
    };
    // The second ray passes the ball's centre 0.7 lower and 0.9 to the side, about 1.14 away:
    // outside the radius of 1, yet inside the bounding box, so a test of boxes alone would report
    // a hit. The hat's ray has a direction of length 2, so directions need not be normalized.
    const Case cases[] = {
        {"straight down on the box", {3, 10, 0}, {0, -1, 0}, 2, EntryPath{0, 0}},
        {"past the ball's round side, inside its box", {-10, 0.3f, 0.9f}, {1, 0, 0}, 2, std::nullopt},
        {"down on the ball's hat first", {-3, 10, 0}, {0, -2, 0}, 2, EntryPath{0, 1, 0}},
        {"from the side into the ball", {-10, 1, 0}, {1, 0, 0}, 2, EntryPath{0, 1}},
        {"the ground is the level's own", {0, 10, -3}, {0, -1, 0}, 1, EntryPath{0}},
        {"the ground skipped", {0, 10, -3}, {0, -1, 0}, 2, std::nullopt},
        {"the inactive box is not seen", {0, 10, 4}, {0, -1, 0}, 2, std::nullopt},
        {"pointing away", {3, 10, 0}, {0, 1, 0}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto hit = p.Pick(c.origin, c.direction, c.minDepth);
        EXPECT_EQ(hit ? std::optional<EntryPath>(hit->entry) : std::nullopt, c.expected) << c.what;
    }
    const auto top = p.Pick({3, 10, 0}, {0, -1, 0}, 2);
    ASSERT_TRUE(top);
    // The box is a unit cube centred at y = 0.5, so its top is at 1, 9 below the origin.
    EXPECT_NEAR(top->distance, 9.0f, 1e-4f);
    EXPECT_NEAR(top->point.y, 1.0f, 1e-4f);
}

TEST_F(PreviewTest, ADocumentThatDoesNotLoadKeepsTheLastBuildAndSaysWhy) {
    ScenePreview p(rt);
    ASSERT_TRUE(p.Rebuild(SceneDocument::FromText(kDoc, "levels/T.json")));
    const char* bad = R"({"name": "Level", "children": [{"components": [{"type": "No.Such.Type"}]}]})";
    // The unknown component type fails the rebuild, and the earlier objects must stay both
    // findable and drawn.
    EXPECT_FALSE(p.Rebuild(SceneDocument::FromText(bad, "levels/T.json")));
    EXPECT_NE(p.Error().find("levels/T.json"), std::string::npos) << p.Error();
    EXPECT_NE(p.Error().find("No.Such.Type"), std::string::npos) << p.Error();
    EXPECT_EQ(p.ObjectAt({0, 0})->Name(), "Box");
    EXPECT_EQ(DrawnInstances(), 4);
    // A rebuild replaces the drawn objects; the preview's end takes them off.
    ASSERT_TRUE(p.Rebuild(SceneDocument::FromText(R"({"name": "Empty"})", "levels/T.json")));
    EXPECT_EQ(DrawnInstances(), 0);
}

TEST_F(PreviewTest, BoundsCoverTheEntrysWholeDrawnTree) {
    ScenePreview p(rt);
    ASSERT_TRUE(p.Rebuild(SceneDocument::FromText(kDoc, "levels/T.json")));
    glm::vec3 lo, hi;
    ASSERT_TRUE(p.Bounds({0, 1}, lo, hi));
    // Hat is centred at 1 + 0.75 * 2 = 2.5 with a half height of 1, so it spans 1.5 to 3.5 and
    // sets the top, while the ball sets the bottom.
    EXPECT_NEAR(lo.y, 0.0f, 1e-4f);   // the ball: 2 across, centred at 1
    EXPECT_NEAR(hi.y, 3.5f, 1e-4f);   // the hat: a unit cube 1.5 up in the ball's doubled scale
    EXPECT_NEAR(lo.x, -4.0f, 1e-4f);
    EXPECT_FALSE(p.Bounds({0, 7}, lo, hi));
}

TEST_F(PreviewTest, ALoaderErrorPointsAtTheEntryItIsIn) {
    ScenePreview p(rt);
    const char* bad = R"({"name": "Level", "children": [{"name": "A"}, {"name": "B", "children": [
        {"components": [{"type": "Platform.MeshDrawer", "mesh": "Teapot"}]}]}]})";
    const SceneDocument doc = SceneDocument::FromText(bad, "levels/T.json");
    EXPECT_FALSE(p.Rebuild(doc));
    // The bad mesh is in the first child of B, which is the root's second child. That entry has no
    // name, so the path has to identify it.
    EXPECT_EQ(p.ErrorEntry(), (EntryPath{0, 1, 0})) << p.Error();
    struct Case {
        const char* jsonPath;
        std::optional<EntryPath> entry;
    };
    // A JSON path resolves to the deepest existing entry that encloses it. The root has two
    // children, so index 7 falls back to the root.
    for (const Case& c : {Case{"/children/1/children/0/components/0/mesh", EntryPath{0, 1, 0}},
                          Case{"/children/1/name", EntryPath{0, 1}}, Case{"/name", EntryPath{0}},
                          Case{"/children/7/name", EntryPath{0}}, Case{"/", EntryPath{0}}})
        EXPECT_EQ(doc.EntryOfJsonPath(c.jsonPath), c.entry) << c.jsonPath;
    const SceneDocument scene = SceneDocument::FromText(R"({"objects": [{"name": "A"}]})", "scenes/S.json");
    // In a scene file the index in "objects" is the first step of the entry path, and anything
    // outside that array belongs to no entry.
    EXPECT_EQ(scene.EntryOfJsonPath("/objects/0/components/2"), (EntryPath{0}));
    EXPECT_EQ(scene.EntryOfJsonPath("/settings"), std::nullopt);
}
