#include <gtest/gtest.h>

#include <string>

#include "RenderFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Renderer.h"
#include "platform/render/WorldText.h"

using rendertest::RenderTest;
using namespace platform;

class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        red = &Adopt("materials/Red", {1, 0, 0, 1});
        blue = &Adopt("materials/Blue", {0, 0, 1, 1});
    }
    Material& Adopt(const std::string& name, glm::vec4 color, bool transparent = false) {
        return static_cast<Material&>(runtime->Assets().Adopt(name, std::make_unique<Material>(color, transparent)));
    }
    // n objects, each a capsule body and a sphere head.
    std::string Crowd(int n) {
        std::string s = R"({"objects":[{"name":"Cam","tag":"MainCamera","position":[0,5,-20],"components":[{"type":"Platform.Camera"}]})";
        for (int i = 0; i < n; ++i) {
            s += R"(,{"name":"C)" + std::to_string(i) + R"(","position":[)" + std::to_string(i % 40) + ",0," +
                 std::to_string(i / 40) + R"(],"children":[
                 {"name":"Body","components":[{"type":"Platform.MeshDrawer","mesh":"Capsule","materials":[{"asset":")" +
                 std::string(i % 2 ? "materials/Red" : "materials/Blue") + R"("}]}]},
                 {"name":"Head","components":[{"type":"Platform.MeshDrawer","mesh":"Sphere","materials":[{"asset":"materials/Red"}]}]}]})";
        }
        return s + "]}";
    }
    Material* red = nullptr;
    Material* blue = nullptr;
};

TEST_F(RendererTest, DrawersSharingMeshAndMaterialBecomeOneDrawCall) {
    Load(Crowd(1000));
    const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
    const RenderStats& s = runtime->GetSubsystem<Renderer>().Stats();
    // Capsule x {red, blue} and sphere x red.
    EXPECT_EQ(f.opaque.size(), 3u);
    EXPECT_EQ(s.drawCalls, 3);
    EXPECT_EQ(s.meshInstances, 2000);
    EXPECT_LE(s.drawCalls, 50);
}

TEST_F(RendererTest, ReplacingAMaterialSlotRepaintsAndLaterSlotsDrawOnTop) {
    Load(R"({"objects":[{"name":"Cam","components":[{"type":"Platform.Camera"}]},
        {"name":"Base","components":[{"type":"Platform.MeshDrawer","mesh":"Cube",
          "materials":[{"asset":"materials/Red"},{"asset":"materials/Red"},{"asset":"materials/Red"}]}]}]})");
    MeshDrawer& d = Get<MeshDrawer>("Base");
    auto slots = d.Materials();
    slots[2] = Ref<Material>(blue);
    d.SetMaterials(slots);
    const FrameDrawList& f = runtime->GetSubsystem<Renderer>().BuildDrawList();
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
    EXPECT_EQ(r.Stats().meshInstances, 2);
    SceneObject& a = Find("A");
    a.SetActive(false);
    runtime->Destroy(Find("C"));
    Step();
    r.BuildDrawList();
    EXPECT_EQ(r.Stats().meshInstances, 0);
    a.SetActive(true);
    r.BuildDrawList();
    EXPECT_EQ(r.Stats().meshInstances, 1);
}

TEST_F(RendererTest, TransparentMaterialsAreSortedFarthestFirst) {
    Adopt("materials/Glass", {1, 1, 1, 0.5f}, true);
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
    EXPECT_EQ(r.Stats().labelQuads, 5);
    EXPECT_EQ(r.Stats().drawCalls, 1);
    // The outline draws each glyph eight more times, in the same call.
    Get<WorldText>("L1").SetOutlineWidth(0.1f);
    r.BuildDrawList();
    EXPECT_EQ(r.Stats().labelQuads, 5 + 2 * 8);
    EXPECT_EQ(r.Stats().drawCalls, 1);
}

TEST_F(RendererTest, AnUnknownMeshNameFailsWithItsPath) {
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
        for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    }
}
