/*
 * Tests models built from several primitive meshes, where each part names the material slot that
 * paints it. Most tests adopt materials and a three-part model into the asset store, load drawers
 * that refer to them by name, and inspect the batches the renderer builds. One test instead writes
 * model files to a temporary folder to check parsing and limits. The last draws to a real window
 * and samples pixels, and is skipped where no window can be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "GlWindow.h"
#include "RenderFixture.h"
#include "platform/core/AssetStore.h"
#include "platform/core/Exceptions.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/MeshModel.h"
#include "platform/render/Renderer.h"

using rendertest::RenderTest;
using namespace platform;

namespace {
MeshPart Part(PrimitiveShape mesh, glm::vec3 position, int slot, glm::vec3 scale = glm::vec3(1.0f)) {
    MeshPart p;
    p.mesh = mesh;
    p.position = position;
    p.scale = scale;
    p.slot = slot;
    return p;
}
}  // namespace

class MeshModelTest : public RenderTest {
protected:
    // The base SetUp runs first because the lines below use the runtime. Assets are adopted before
    // any scene is loaded, so the scene's asset names can be resolved.
    void SetUp() override {
        RenderTest::SetUp();
        red = &Adopt("materials/Red", {1, 0, 0, 1});
        green = &Adopt("materials/Green", {0, 1, 0, 1});
        blue = &Adopt("materials/Blue", {0, 0, 1, 1});
        // A base: a cylinder foot (slot 0), a cube body (slot 1), a sphere top (slot 2).
        runtime->Assets().Adopt("models/Base", std::make_unique<MeshModel>(std::vector<MeshPart>{
                                                   Part(PrimitiveShape::Cylinder, {0, 0, 0}, 0),
                                                   Part(PrimitiveShape::Cube, {0, 1.5f, 0}, 1),
                                                   Part(PrimitiveShape::Sphere, {0, 2.5f, 0}, 2)}));
    }
    // The store takes ownership; the returned reference is only borrowed. The cast holds because
    // the adopted object is a Material.
    Material& Adopt(const std::string& name, glm::vec4 color) {
        return static_cast<Material&>(runtime->Assets().Adopt(name, std::make_unique<Material>(color)));
    }
    // n bases in a row, each with the given material slots.
    void LoadBases(int n, const std::string& materials) {
        // The objects array is left open here, so each base can be appended with a leading comma;
        // the final Load closes it.
        std::string s = R"({"objects":[{"name":"Cam","position":[0,2,-30],"components":[{"type":"Platform.Camera"}]})";
        // Bases fill rows of 20 along x, with rows stacked along z: number 25 stands at (5, 0, 1).
        for (int i = 0; i < n; ++i)
            s += R"(,{"name":"B)" + std::to_string(i) + R"(","position":[)" + std::to_string(i % 20) + ",0," +
                 std::to_string(i / 20) + R"(],"components":[{"type":"Platform.MeshDrawer",
                 "model":{"asset":"models/Base"},"materials":)" + materials + "}]}";
        Load(s + "]}");
    }
    // Colour each part mesh is drawn with (opaque batches).
    std::map<int, glm::vec4> ColourByMesh() {
        // Keyed by mesh id, which for primitives is the PrimitiveShape value. This works for the
        // base model because its three parts use three different meshes; a mesh met in two batches
        // fails the test, since one colour would overwrite the other.
        std::map<int, glm::vec4> out;
        for (const MeshBatch* b : runtime->GetSubsystem<Renderer>().BuildDrawList().opaque) {
            EXPECT_EQ(out.count(b->mesh->id), 0u) << "mesh " << b->mesh->id << " drawn twice";
            out[b->mesh->id] = b->color;
        }
        return out;
    }
    // Borrowed from the asset store and set again by SetUp for each test.
    Material* red = nullptr;
    Material* green = nullptr;
    Material* blue = nullptr;
};

TEST_F(MeshModelTest, EachPartIsPaintedByItsOwnSlotAndReplacingASlotRecoloursOnlyItsParts) {
    LoadBases(1, R"([{"asset":"materials/Red"},{"asset":"materials/Green"},{"asset":"materials/Red"}])");
    auto colours = ColourByMesh();
    EXPECT_EQ(colours[int(PrimitiveShape::Cylinder)], red->Color());
    EXPECT_EQ(colours[int(PrimitiveShape::Cube)], green->Color());
    EXPECT_EQ(colours[int(PrimitiveShape::Sphere)], red->Color());

    // The level's way of colouring an enemy base: copy the slots, replace slot 2.
    MeshDrawer& d = Get<MeshDrawer>("B0");
    auto slots = d.Materials();
    slots[2] = Ref<Material>(blue);
    // The new slots show up in the next draw list, without loading the scene again.
    d.SetMaterials(slots);
    colours = ColourByMesh();
    // Count the entries before looking them up: operator[] on a map inserts a missing key and
    // would hide a part that was not drawn.
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(colours[int(PrimitiveShape::Cylinder)], red->Color());
    EXPECT_EQ(colours[int(PrimitiveShape::Cube)], green->Color());
    EXPECT_EQ(colours[int(PrimitiveShape::Sphere)], blue->Color());
}

TEST_F(MeshModelTest, ManyModelDrawersShareOneCallPerPartMeshAndMaterial) {
    LoadBases(1000, R"([{"asset":"materials/Red"},{"asset":"materials/Green"},{"asset":"materials/Blue"}])");
    Renderer& r = runtime->GetSubsystem<Renderer>();
    // The statistics read below are those of this build.
    r.BuildDrawList();
    // The 1000 bases have three parts each, making 3000 instances, but only three distinct pairs
    // of mesh and material, so three calls are enough.
    EXPECT_EQ(r.Stats().drawCalls, 3);
    EXPECT_EQ(r.Stats().meshInstances, 3000);
}

TEST_F(MeshModelTest, PartsMissingTheirSlotFallBackToTheFirstSlot) {
    struct Case {
        const char* materials;
        glm::vec4 cylinder, cube, sphere;
    };
    // The colour expected when the drawer has no slots at all, so there is no first slot to fall
    // back to.
    const glm::vec4 grey(0.8f, 0.8f, 0.82f, 1.0f);
    // In the last case the cube finds slot 1 and is blue, while the sphere's slot 2 is past the
    // end and takes the green of slot 0.
    const Case cases[] = {
        {"[]", grey, grey, grey},
        {R"([{"asset":"materials/Green"}])", {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}},
        {R"([{"asset":"materials/Green"},{"asset":"materials/Blue"}])", {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.materials);
        LoadBases(1, c.materials);
        auto colours = ColourByMesh();
        EXPECT_EQ(colours[int(PrimitiveShape::Cylinder)], c.cylinder);
        EXPECT_EQ(colours[int(PrimitiveShape::Cube)], c.cube);
        EXPECT_EQ(colours[int(PrimitiveShape::Sphere)], c.sphere);
    }
}

TEST_F(MeshModelTest, AnEmptySlotHidesItsPartsOnly) {
    // A null entry differs from a missing one: slot 1 exists but is empty, so the cube is left out
    // rather than painted with slot 0.
    LoadBases(1, R"([{"asset":"materials/Red"},null,{"asset":"materials/Red"}])");
    auto colours = ColourByMesh();
    EXPECT_EQ(colours.size(), 2u);
    // Uses count rather than operator[], which would insert the very key being tested for.
    EXPECT_EQ(colours.count(int(PrimitiveShape::Cube)), 0u);
}

TEST_F(MeshModelTest, PartsFollowTheDrawersNodeWithTheirLocalPlacement) {
    // One material is enough to have the sphere drawn, through the fallback to slot 0.
    LoadBases(1, R"([{"asset":"materials/Red"}])");
    SceneNode& n = Find("B0").Node();
    n.SetPosition({5, 0, 0});
    n.SetLocalScale(glm::vec3(2.0f));
    for (const MeshBatch* b : runtime->GetSubsystem<Renderer>().BuildDrawList().opaque) {
        if (b->mesh->id != int(PrimitiveShape::Sphere)) continue;
        // Stops the test before models[0] is read from an empty list.
        ASSERT_EQ(b->models.size(), 1u);
        EXPECT_EQ(glm::vec3(b->models[0][3]), glm::vec3(5, 5, 0));  // 2.5 up, scaled by 2
        // glm matrices are column-major: column 3 above holds the translation, and the first entry
        // of column 0 holds the x scale when there is no rotation.
        EXPECT_FLOAT_EQ(b->models[0][0][0], 2.0f);
    }
}

// Needs files on disk, so it runs its own runtime rooted at a temporary folder instead of using
// the fixture.
TEST(MeshModelFile, TheModelFileIsReadAndItsLimitsAreChecked) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hubrush-meshmodel-test";
    // Succeeds when the folder is already there, so leftovers of a stopped run do no harm.
    std::filesystem::create_directories(dir / "models");
    testsupport::TestRuntime env(dir.string());
    auto load = [&](const std::string& name, const std::string& json) -> MeshModel& {
        // The stream is a temporary, closed at the end of this statement, so the whole text is on
        // disk before Load reads it.
        std::ofstream(dir / "models" / (name + ".json")) << json;
        return env.Get().Assets().Load<MeshModel>("models/" + name);
    };
    const MeshModel& good = load("Good", R"({"type":"Platform.MeshModel","parts":[
        {"mesh":"Cube","position":[0,1,0],"rotation":[0,90,0],"scale":[2,1,1],"slot":2},{"mesh":"Sphere"}]})");
    // The parts are indexed below, so a wrong count must end the test here.
    ASSERT_EQ(good.Parts().size(), 2u);
    EXPECT_EQ(good.Parts()[0].slot, 2);
    EXPECT_EQ(good.Parts()[1].mesh, PrimitiveShape::Sphere);
    // One more than the highest slot used: slot 2 needs slots 0, 1 and 2.
    EXPECT_EQ(good.SlotCount(), 3);
    // Turned a quarter about y: the part's 2-wide x axis now runs along -z or +z.
    EXPECT_NEAR(std::abs(good.LocalMatrices()[0][0][2]), 2.0f, 1e-5f);

    // A part list that must be refused, with the start of the JSON path and a piece of the message
    // the error must carry.
    struct Bad {
        const char* parts;
        const char* path;
        const char* problem;
    };
    // Slots 32 and -1 lie just outside the range at either end. The second case has a valid first
    // part, which shows that the path names the faulty part's index.
    const Bad bad[] = {
        {R"([{"slot":32}])", "/parts/0", "slot must be 0..31"},
        {R"([{"mesh":"Cube"},{"slot":-1}])", "/parts/1", "slot must be 0..31"},
        {R"([{"mesh":"Teapot"}])", "/parts/0/mesh", "Teapot"},
        {R"([{"colour":1}])", "/parts/0", "colour"},
        {R"([{"scale":[1,1]}])", "/parts/0/scale", "3 numbers"},
    };
    int i = 0;
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.parts);
        // Gives each case its own asset name and file.
        const std::string name = "Bad" + std::to_string(i++);
        try {
            load(name, std::string(R"({"type":"Platform.MeshModel","parts":)") + b.parts + "}");
            // Reached only when load did not throw.
            ADD_FAILURE() << "expected a data file error";
        } catch (const DataFileError& e) {
            EXPECT_NE(e.File().find(name + ".json"), std::string::npos) << e.what();
            // rfind with position 0 is a prefix test, so a deeper path such as /parts/0/slot also
            // matches /parts/0.
            EXPECT_EQ(e.JsonPath().rfind(b.path, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(b.problem), std::string::npos) << e.what();
        }
    }
    // Round brackets give a count: kMaxParts + 1 default parts, the smallest list over the limit.
    std::vector<MeshPart> tooMany(MeshModel::kMaxParts + 1);
    // The braces matter: MeshModel(tooMany) as a statement would declare a new variable named
    // tooMany instead of building a model from the list.
    EXPECT_THROW(MeshModel{tooMany}, ArgumentOutOfRangeException);
    std::filesystem::remove_all(dir);
}

// Two cubes of one model, left bound to slot 0 and right to slot 1, seen
// straight on: the window shows red on the left, blue on the right and sky
// between them.
TEST_F(MeshModelTest, AWindowShowsEachPartInItsSlotsColour) {
    rendertest::GlWindow window;
    std::string reason;
    // GTEST_SKIP returns from the test, so the window's backend is not touched after a failed
    // Open.
    if (!window.Open(540, 960, reason)) GTEST_SKIP() << reason;
    // The centres are 3 units apart and the cubes scaled to 1.2, which leaves a gap at the screen
    // centre for the sky sample.
    runtime->Assets().Adopt("models/Pair", std::make_unique<MeshModel>(std::vector<MeshPart>{
                                               Part(PrimitiveShape::Cube, {-1.5f, 0, 0}, 0, glm::vec3(1.2f)),
                                               Part(PrimitiveShape::Cube, {1.5f, 0, 0}, 1, glm::vec3(1.2f))}));
    Load(R"({"objects":[{"name":"Cam","position":[0,0,-10],"components":[{"type":"Platform.Camera"}]},
        {"name":"Pair","components":[{"type":"Platform.MeshDrawer","model":{"asset":"models/Pair"},
          "materials":[{"asset":"materials/Red"},{"asset":"materials/Blue"}]}]}]})");
    // The size matches the one given to Open, which Read uses for the pixel rows.
    window.Gpu().DrawScene(runtime->GetSubsystem<Renderer>().BuildDrawList(), 540, 960);
    const auto pixels = window.Read();
    // 1.5 units at 10 units away with a 60-degree view: about 125 pixels off centre.
    const glm::ivec3 left = rendertest::PixelAt(pixels, 540, 270 - 125, 480);
    // Half the height, 480 pixels, spans 10 * tan 30 = 5.77 units, so 1.5 units come to 480 / 5.77
    // * 1.5, or about 125 pixels.
    const glm::ivec3 right = rendertest::PixelAt(pixels, 540, 270 + 125, 480);
    const glm::ivec3 middle = rendertest::PixelAt(pixels, 540, 270, 480);
    // The bounds ask for a dominant channel, not an exact colour: (90, 5, 5) passes as red.
    EXPECT_GT(left.r, 60);
    EXPECT_LT(left.g + left.b, 20) << "left is " << left.r << "," << left.g << "," << left.b;
    EXPECT_GT(right.b, 60);
    EXPECT_LT(right.r + right.g, 20) << "right is " << right.r << "," << right.g << "," << right.b;
    // Sky: bright in every channel.
    EXPECT_GT(middle.r, 100);
    EXPECT_GT(middle.g, 100);
}
