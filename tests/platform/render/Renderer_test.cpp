/*
 * Checks what the renderer would draw, without a window: a typical test loads a scene from JSON,
 * calls BuildDrawList and compares batches, see-through items, label vertices and Stats with
 * counts worked out by hand. Tests of change build one list first, alter drawers, materials or
 * objects, and build again, so that looks kept from the earlier frame would show up as wrong
 * counts. RendererTest supplies the red and blue materials and folds a list into counts by mesh
 * and colour. Two further tests cover a load error and the sizes of the primitive meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "RenderFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshModel.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

using rendertest::RenderTest;
using namespace platform;

class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The base SetUp has to run first, since Adopt uses the runtime it creates. Scenes refer
        // to these materials by asset name, so they are put in place before a test loads one.
        red = &Adopt("materials/Red", {1, 0, 0, 1});
        blue = &Adopt("materials/Blue", {0, 0, 1, 1});
    }
    // Hands the material over to the asset store and returns the stored object. Adopting a name
    // again replaces the earlier material, and drawers that used that one draw nothing. Pointers
    // from the earlier call, such as red, must then be set again.
    Material& Adopt(const std::string& name, glm::vec4 color, bool transparent = false) {
        return static_cast<Material&>(runtime->Assets().Adopt(name, std::make_unique<Material>(color, transparent)));
    }
    // n objects, each a capsule body and a sphere head.
    std::string Crowd(int n) {
        std::string s = R"({"objects":[{"name":"Cam","tag":"MainCamera","position":[0,5,-20],"components":[{"type":"Platform.Camera"}]})";
        for (int i = 0; i < n; ++i) {
            // Characters stand in rows of 40: number 85 is at x 5, z 2. Even numbers get blue
            // bodies and odd ones red, while every head is red. Crowd(1000) therefore holds 500
            // blue capsules, 500 red capsules and 1000 red spheres.
            s += R"(,{"name":"C)" + std::to_string(i) + R"(","position":[)" + std::to_string(i % 40) + ",0," +
                 std::to_string(i / 40) + R"(],"children":[
                 {"name":"Body","components":[{"type":"Platform.MeshDrawer","mesh":"Capsule","materials":[{"asset":")" +
                 std::string(i % 2 ? "materials/Red" : "materials/Blue") + R"("}]}]},
                 {"name":"Head","components":[{"type":"Platform.MeshDrawer","mesh":"Sphere","materials":[{"asset":"materials/Red"}]}]}]})";
        }
        return s + "]}";
    }
    // Opaque instances per (mesh id, colour), and the see-through ones.
    struct Drawn {
        // The key leaves out alpha, so two colours that differ only in alpha are counted together.
        std::map<std::tuple<int, float, float, float>, size_t> opaque;
        size_t transparent = 0;
        size_t Opaque(PrimitiveShape shape, glm::vec4 c) const {
            // Looks up without inserting, so a mesh and colour that were not drawn count as 0.
            // Expectations that an old look has gone rely on this.
            const auto it = opaque.find({int(shape), c.r, c.g, c.b});
            return it == opaque.end() ? 0 : it->second;
        }
    };
    Drawn Draw() {
        Drawn d;
        const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
        // Adds rather than assigns, because several batches can share a mesh and a colour: a cube
        // with red in slots 0 and 1 yields two batches, one per slot.
        for (const MeshBatch* b : f.opaque) d.opaque[{b->mesh->id, b->color.r, b->color.g, b->color.b}] += b->models.size();
        d.transparent = f.transparent.size();
        return d;
    }
    Material* red = nullptr;
    Material* blue = nullptr;
};

TEST_F(RendererTest, DrawersSharingMeshAndMaterialBecomeOneDrawCall) {
    Load(Crowd(1000));
    const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
    // Stats describes the latest BuildDrawList, so the list has to be built before the numbers are
    // read.
    const RenderStats& s = runtime->GetSubsystem<Renderer>().Stats();
    // Capsule x {red, blue} and sphere x red.
    EXPECT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(s.drawCalls, 3);
    // Two drawers per character: 1000 bodies and 1000 heads, spread over just three batches.
    EXPECT_EQ(s.meshInstances, 2000);
    EXPECT_LE(s.drawCalls, 50);
}

TEST_F(RendererTest, ReplacingAMaterialSlotRepaintsAndLaterSlotsDrawOnTop) {
    Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
        {"name":"Base","components":[{"type":"Platform.MeshDrawer","mesh":"Cube",
          "materials":[{"asset":"materials/Red"},{"asset":"materials/Red"},{"asset":"materials/Red"}]}]}]})");
    MeshDrawer& d = Get<MeshDrawer>("Base");
    // Works on a copy of the slots; the drawer changes only when SetMaterials hands the edited
    // list back.
    auto slots = d.Materials();
    slots[2] = Ref<Material>(blue);
    d.SetMaterials(slots);
    const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
    // Slots 0 and 1 hold the same red material on the same mesh, yet stay separate batches,
    // because slot order decides what is painted over what.
    ASSERT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(f.opaque.back()->slot, 2);
    EXPECT_EQ(f.opaque.back()->color, glm::vec4(0, 0, 1, 1));
}

TEST_F(RendererTest, HiddenDestroyedAndEmptySlotDrawersDrawNothing) {
    Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
        {"name":"A","components":[{"type":"Platform.MeshDrawer","materials":[{"asset":"materials/Red"}]}]},
        {"name":"B","components":[{"type":"Platform.MeshDrawer","materials":[null]}]},
        {"name":"C","components":[{"type":"Platform.MeshDrawer","materials":[{"asset":"materials/Red"}]}]}]})");
    Renderer& r = runtime->GetSubsystem<Renderer>();
    r.BuildDrawList();
    // A and C count. B has a slot with no material in it, so it adds no instance.
    EXPECT_EQ(r.Stats().meshInstances, 2);
    SceneObject& a = Find("A");
    a.SetActive(false);
    runtime->Destroy(Find("C"));
    // Gives the destruction of C a frame to take effect. SetActive needs no such frame: below, A
    // is counted again in the list built straight after it is shown.
    Step();
    r.BuildDrawList();
    EXPECT_EQ(r.Stats().meshInstances, 0);
    a.SetActive(true);
    r.BuildDrawList();
    EXPECT_EQ(r.Stats().meshInstances, 1);
}

// The renderer keeps what each drawer draws between frames; every way a
// drawer's look can change after it was first drawn must still show.
TEST_F(RendererTest, ChangesAfterAFrameShowInTheNextOne) {
    // The last number of a part is the material slot it takes: the cube uses slot 0 and the sphere
    // slot 1. With the materials {red, blue} that gives a red cube and a blue sphere.
    runtime->Assets().Adopt("models/Pair", std::make_unique<MeshModel>(std::vector<MeshPart>{
                                               MeshPart{PrimitiveShape::Cube, {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0},
                                               MeshPart{PrimitiveShape::Sphere, {0, 1, 0}, {1, 0, 0, 0}, {1, 1, 1}, 1}}));
    const glm::vec4 r(1, 0, 0, 1), b(0, 0, 1, 1);
    struct Case {
        const char* what;
        std::function<void(MeshDrawer&)> change;
        // Entries with a count of 0 matter as much as the others: they show that the old look has
        // left the list and was not merely joined by the new one.
        std::vector<std::tuple<PrimitiveShape, glm::vec4, size_t>> expected;  // for the changed drawer
        size_t transparent;
    };
    // The cases run in this order and share models/Pair, which is not restored between them. The
    // "model" case needs the cube and the sphere, so it must stay ahead of the two that rewrite or
    // replace the asset.
    const Case cases[] = {
        {"shape", [](MeshDrawer& d) { d.SetShape(PrimitiveShape::Cylinder); },
         {{PrimitiveShape::Cylinder, r, 1}, {PrimitiveShape::Capsule, r, 0}}, 0},
        {"slot 0", [this](MeshDrawer& d) { d.SetMaterial(Ref<Material>(blue)); },
         {{PrimitiveShape::Capsule, b, 1}, {PrimitiveShape::Capsule, r, 0}}, 0},
        {"slots", [this](MeshDrawer& d) { d.SetMaterials({Ref<Material>(blue), Ref<Material>(red)}); },
         {{PrimitiveShape::Capsule, b, 1}, {PrimitiveShape::Capsule, r, 1}}, 0},
        {"model", [this](MeshDrawer& d) {
             d.SetModel(Ref<MeshModel>(&runtime->Assets().Load<MeshModel>("models/Pair")));
             d.SetMaterials({Ref<Material>(red), Ref<Material>(blue)});
         },
         {{PrimitiveShape::Cube, r, 1}, {PrimitiveShape::Sphere, b, 1}, {PrimitiveShape::Capsule, r, 0}}, 0},
        {"model parts", [this](MeshDrawer& d) {
             d.SetModel(Ref<MeshModel>(&runtime->Assets().Load<MeshModel>("models/Pair")));
             // Lets the renderer draw the model once before its parts change. Without this frame,
             // the new parts would be the first ones it ever saw on this drawer.
             Draw();
             // Changes the shared asset and not the drawer, so the renderer has to notice an edit
             // that never passes through MeshDrawer. The single new part takes slot 0, hence one
             // red cylinder.
             runtime->Assets().Load<MeshModel>("models/Pair").SetParts(
                 {MeshPart{PrimitiveShape::Cylinder, {0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}, 0}});
         },
         {{PrimitiveShape::Cylinder, r, 1}, {PrimitiveShape::Cube, r, 0}, {PrimitiveShape::Sphere, r, 0}}, 0},
        {"model gone", [this](MeshDrawer& d) {
             d.SetModel(Ref<MeshModel>(&runtime->Assets().Load<MeshModel>("models/Pair")));
             Draw();
             // Adopting another model under the same name takes away the one the drawer refers to.
             // The drawer is then expected to fall back to its own shape, the capsule.
             runtime->Assets().Adopt("models/Pair", std::make_unique<MeshModel>());
         },
         {{PrimitiveShape::Capsule, r, 1}, {PrimitiveShape::Cube, r, 0}}, 0},
        {"material repainted", [this](MeshDrawer&) { red->SetColor({0, 1, 0, 1}); },
         {{PrimitiveShape::Capsule, {0, 1, 0, 1}, 1}, {PrimitiveShape::Capsule, r, 0}}, 0},
        {"material see-through", [this](MeshDrawer&) { red->SetTransparent(true); },
         {{PrimitiveShape::Capsule, r, 0}}, 1},
        {"material gone", [this](MeshDrawer&) { Adopt("materials/Red", {1, 0, 0, 1}); },
         {{PrimitiveShape::Capsule, r, 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases may have repainted Red or made it see-through, so each case starts from a
        // fresh one, adopted before the scene that names it is loaded.
        red = &Adopt("materials/Red", r);
        Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
            {"name":"Other","components":[{"type":"Platform.MeshDrawer","mesh":"Cube","materials":[{"asset":"materials/Blue"}]}]},
            {"name":"X","position":[0,0,5],"components":[{"type":"Platform.MeshDrawer","mesh":"Capsule",
              "materials":[{"asset":"materials/Red"}]}]}]})");
        // Also serves as the first frame: it makes the renderer take in X's look before the
        // change, which is the situation under test.
        ASSERT_EQ(Draw().Opaque(PrimitiveShape::Capsule, r), 1u);
        c.change(Get<MeshDrawer>("X"));
        const Drawn d = Draw();
        for (const auto& [shape, colour, n] : c.expected)
            EXPECT_EQ(d.Opaque(shape, colour), n) << PrimitiveShapeName(shape);
        EXPECT_EQ(d.transparent, c.transparent);
        // Other is a blue cube that none of the changes touches. Its count guards against an
        // update to X that disturbs a neighbour's entry.
        EXPECT_EQ(d.Opaque(PrimitiveShape::Cube, b), 1u) << "the other drawer";
    }
}

// Drawers coming and going in numbers, some re-coloured on the way: every
// listed drawer is drawn once with its own colour.
TEST_F(RendererTest, DrawersComingAndGoingInNumbersKeepTheirOwnLooks) {
    Load(Crowd(600));
    Renderer& r = runtime->GetSubsystem<Renderer>();
    // Draws all 1200 parts once, so that the removals below act on drawers the renderer already
    // holds.
    Draw();
    // Take away every other character, re-colour the heads of a few lef
    for (int i = 0; i < 600; i += 2) runtime->Destroy(Find("C" + std::to_string(i)));
    Step();
    // Starts at 1 and steps by 10, so it hits only odd characters, which still exist: 1, 11, up to
    // 591, making 60. Child 1 is the head, because Crowd lists the body first. Of the 300 heads
    // left, 240 stay red.
    for (int i = 1; i < 600; i += 10)
        Find("C" + std::to_string(i)).Node().Child(1).Owner().FindComponent<MeshDrawer>()->SetMaterial(Ref<Material>(blue));
    Drawn d = Draw();
    EXPECT_EQ(d.Opaque(PrimitiveShape::Capsule, red->Color()), 300u);  // odd characters have red bodies
    EXPECT_EQ(d.Opaque(PrimitiveShape::Capsule, blue->Color()), 0u);
    EXPECT_EQ(d.Opaque(PrimitiveShape::Sphere, blue->Color()), 60u);
    EXPECT_EQ(d.Opaque(PrimitiveShape::Sphere, red->Color()), 240u);
    // Hidden and shown again, with two slots now (the second drawn on top).
    std::vector<SceneObject*> odd;
    for (int i = 1; i < 600; i += 2) odd.push_back(&Find("C" + std::to_string(i)));
    for (SceneObject* c : odd) c->SetActive(false);
    // Only the root of each character is switched off, yet nothing is drawn: an inactive parent
    // hides the drawers on its children too.
    EXPECT_EQ(r.BuildDrawList().opaque.size(), 0u);
    for (SceneObject* c : odd) {
        c->SetActive(true);
        c->Node().Child(0).Owner().FindComponent<MeshDrawer>()->SetMaterials({Ref<Material>(red), Ref<Material>(blue)});
    }
    d = Draw();
    EXPECT_EQ(d.Opaque(PrimitiveShape::Capsule, red->Color()), 300u);
    EXPECT_EQ(d.Opaque(PrimitiveShape::Capsule, blue->Color()), 300u);
    EXPECT_EQ(d.Opaque(PrimitiveShape::Sphere, blue->Color()), 60u);
    // Instances are counted per slot: 300 bodies with two slots each make 600, and the 300 heads
    // add one each.
    EXPECT_EQ(r.Stats().meshInstances, 900);
}

TEST_F(RendererTest, TransparentMaterialsAreSortedFarthestFirst) {
    Adopt("materials/Glass", {1, 1, 1, 0.5f}, true);
    // Near comes first in the scene, so a list left in scene order would fail the check below.
    // See-through surfaces blend over what is already drawn, which is why the farthest has to come
    // first.
    Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
        {"name":"Near","position":[0,0,2],"components":[{"type":"Platform.MeshDrawer","materials":[{"asset":"materials/Glass"}]}]},
        {"name":"Far","position":[0,0,9],"components":[{"type":"Platform.MeshDrawer","materials":[{"asset":"materials/Glass"}]}]}]})");
    const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
    ASSERT_EQ(f.transparent.size(), 2u);
    EXPECT_GT(f.transparent[0]->sortDistance, f.transparent[1]->sortDistance);
    EXPECT_TRUE(f.opaque.empty());
}

TEST_F(RendererTest, AllLabelsShareOneDrawCallAndEmptyLabelsAddNothing) {
    Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
        {"name":"L1","position":[0,0,5],"components":[{"type":"Platform.WorldText","text":"12","outlineWidth":0}]},
        {"name":"L2","position":[2,0,5],"components":[{"type":"Platform.WorldText","text":"345","outlineWidth":0}]},
        {"name":"L3","components":[{"type":"Platform.WorldText","text":""}]}]})");
    Renderer& r = runtime->GetSubsystem<Renderer>();
    r.BuildDrawList();
    // One quad per glyph: two for "12", three for "345" and none for the empty label. The outlines
    // are set to 0 in the scene because they would add quads of their own.
    EXPECT_EQ(r.Stats().labelQuads, 5);
    EXPECT_EQ(r.Stats().drawCalls, 1);
    // The outline draws each glyph eight more times, in the same call.
    Get<WorldText>("L1").SetOutlineWidth(0.1f);
    r.BuildDrawList();
    // Only L1 gains an outline: its two glyphs add 16 quads, which makes 21.
    EXPECT_EQ(r.Stats().labelQuads, 5 + 2 * 8);
    EXPECT_EQ(r.Stats().drawCalls, 1);
}

// Labels are drawn in the order they were shown, whatever came and went
// before them; one hidden and shown again goes last.
TEST_F(RendererTest, LabelsComingAndGoingKeepTheirOrderAndAreAllDrawn) {
    std::string s = R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]})";
    for (int i = 0; i < 40; ++i)
        s += R"(,{"name":"L)" + std::to_string(i) + R"(","position":[)" + std::to_string(i) +
             R"(,0,5],"components":[{"type":"Platform.WorldText","text":"8","outlineWidth":0}]})";
    Load(s + "]}");
    Renderer& r = runtime->GetSubsystem<Renderer>();
    // Where each drawn glyph stands, in list order (one glyph per label).
    auto order = [&] {
        std::vector<int> xs;
        const auto& v = r.BuildDrawList().labels;
        // A glyph quad takes six vertices, so every sixth one starts a new glyph. The labels stand
        // one unit apart, so the rounded x tells which label a glyph belongs to.
        for (size_t q = 0; q < v.size(); q += 6) xs.push_back(int(std::lround(v[q].position.x)));
        return xs;
    };
    std::vector<int> expected;
    for (int i = 0; i < 40; ++i) expected.push_back(i);
    ASSERT_EQ(order(), expected);
    const int glyphX = order()[0];  // the glyph's offset from its label, rounded
    for (int& x : expected) x += glyphX;
    // Every third hidden, two destroyed, one hidden and shown again.
    std::vector<int> hidden;
    // Hides 0, 3, 6 and so on up to 39, which is 14 labels. The numbers picked below, 4, 5, 7 and
    // 8, are not among them.
    for (int i = 0; i < 40; i += 3) {
        Find("L" + std::to_string(i)).SetActive(false);
        hidden.push_back(i);
    }
    runtime->Destroy(Find("L7"));
    runtime->Destroy(Find("L8"));
    Step();
    SceneObject& l4 = Find("L4");
    l4.SetActive(false);
    // Called for its side effect: it builds a list while L4 is hidden, so the label truly drops
    // out of a frame before it is shown again.
    order();
    l4.SetActive(true);
    std::erase_if(expected, [&](int x) {
        const int i = x - glyphX;
        return i == 7 || i == 8 || i == 4 || std::find(hidden.begin(), hidden.end(), i) != hidden.end();
    });
    // The expected order now runs 1, 2, 5, 10, 11 and so on to 38, and ends with 4: 24 labels in
    // all.
    expected.push_back(4 + glyphX);
    EXPECT_EQ(order(), expected);
    // Hidden again after the list closed up: that label goes, the rest stay.
    l4.SetActive(false);
    Find("L5").SetActive(false);
    // L4 is the last entry and L5 sits near the front, so this removes one label from the end and
    // one from within the list.
    expected.pop_back();
    std::erase(expected, 5 + glyphX);
    EXPECT_EQ(order(), expected);
    // With one glyph per label and no outlines, quads equal labels: 22 are left.
    EXPECT_EQ(r.Stats().labelQuads, static_cast<int>(expected.size()));
}

TEST_F(RendererTest, AnUnknownMeshNameFailsWithItsPath) {
    // Caught by hand because the test looks inside the exception: the message must contain the bad
    // value, and the JSON path the field it was found in.
    try {
        Load(R"({"objects":[{"name":"X","components":[{"type":"Platform.MeshDrawer","mesh":"Teapot"}]}]})");
        FAIL() << "expected a data file error";
    } catch (const DataFileError& e) {
        EXPECT_NE(std::string(e.what()).find("Teapot"), std::string::npos);
        EXPECT_NE(e.JsonPath().find("mesh"), std::string::npos);
    }
}

TEST(Mesh, PrimitivesHaveTheirDocumentedSizes) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 min, max;
    };
    // Corners of each shape's box in its own space. Capsule and cylinder are two units tall and
    // one wide, the plane is a flat 10 by 10 on the ground axes, and the quad stands upright with
    // no depth.
    const Case cases[] = {
        {PrimitiveShape::Cube, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
        {PrimitiveShape::Plane, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
        {PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Mesh& m = Mesh::Primitive(c.shape);
        SCOPED_TRACE(PrimitiveShapeName(c.shape));
        EXPECT_GT(m.TriangleCount(), 0u);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(m.boundsMin[a], c.min[a], 1e-3f);
            EXPECT_NEAR(m.boundsMax[a], c.max[a], 1e-3f);
        }
        // Each index must name an existing vertex, or drawing would read past the vertex array.
        // ASSERT leaves at the first bad one instead of reporting thousands.
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    }
}
