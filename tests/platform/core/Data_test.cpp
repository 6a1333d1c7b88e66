/*
 * Checks how JSON data becomes running objects: templates and their copies, scene changes, data
 * assets, and files that must be refused. Two small types registered here, a data asset and a
 * component that refers to it, give the files something to name. Most tests load the scene
 * "First", act on it, and then look at objects, references or the journal. Loads asked for by
 * LoadScene or LoadSceneAsync take effect only when a frame runs, while LoadSceneNow acts at once.
 * The bad-file cases share one test body and differ only in their table row.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "CoreFixture.h"
#include "platform/core/Asset.h"

using namespace coretest;

namespace {

// A data asset whose state must survive scene loads.
class Counter : public platform::Asset {
public:
    // Only start can be set from a file; count and loads are not registered and belong to the
    // running program.
    static void Describe(platform::TypeBuilder<Counter>& t) { t.Field("start", &Counter::start); }
    // Resets count from start, so a second run would be visible twice over: count would fall back
    // and loads would reach 2.
    void OnLoad() override {
        ++loads;
        count = start;
    }
    int start = 0;
    int count = 0;
    int loads = 0;
};

// Carries references from the scene file to a template and a data asset, for the tests to follow.
class Spawner : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<Spawner>& t) {
        // The name in the files differs from the member's because "template" is a C++ keyword.
        t.Field("template", &Spawner::templateObject);
        t.Field("counter", &Spawner::counter);
    }
    platform::Ref<platform::SceneObject> templateObject;
    platform::Ref<Counter> counter;
};

// Both fixtures are empty and serve to group the tests under two suite names.
class Templates : public CoreTest {};
class Scenes : public CoreTest {};

}  // namespace

// Data files refer to the types by these texts, so changing one breaks the test assets that use
// it.
PLATFORM_REGISTER_ASSET(Counter, "Test.Counter")
PLATFORM_REGISTER_COMPONENT(Spawner, "Test.Spawner")

TEST_F(Templates, ACopyPointsAtItsOwnObjectsAndGetsCreatedAndEnabled) {
    Rt().LoadSceneNow("First");
    Journal().clear();
    auto& proto = Rt().Templates().Get("templates/Pair.json");
    // The scene's reference and Get lead to the same object: a template is held once, not built
    // per use.
    EXPECT_EQ(Rt().FindFirstComponent<Spawner>()->templateObject.Get(), &proto) << "the scene's reference to it";
    // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    auto& copy = Rt().Copy(proto, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* root = copy.FindComponent<Recorder>();
    auto* kid = copy.Node().Child(0).Owner().FindComponent<Recorder>();
    // In the copy, references between the template's own objects are turned to their counterparts:
    // root to the new kid, kid to the new root.
    EXPECT_EQ(root->partner.Get(), &kid->Owner());
    EXPECT_EQ(kid->partner.Get(), &copy);
    // No frame has run, so Copy itself gives the create and enable moments, and start is still to
    // come.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root.create", "root.enable", "kid.create", "kid.enable"}));
    // The kid sits one unit above its root, so a root at (5, 0, 0) puts it at x = 5, y = 1 in the
    // world.
    EXPECT_FLOAT_EQ(kid->Owner().Node().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(kid->Owner().Node().Position().y, 1.0f);
    // The template itself stays inert.
    EXPECT_FALSE(proto.IsLive());
}

TEST_F(Templates, CopyingALiveObjectKeepsReferencesToObjectsOutsideIt) {
    Rt().LoadSceneNow("First");
    auto* keeper = Rt().FindObjectByName("Keeper");
    auto& source = Rt().CreateObject("Source");
    auto& r = source.AddComponent<Recorder>();
    // The keeper is not part of the source's subtree, so it has no counterpart in the copy to turn
    // to.
    r.partner = keeper;
    auto& copy = Rt().Copy(source, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy.FindComponent<Recorder>()->partner.Get(), keeper);
}

TEST_F(Templates, DestroyingACopyDestroysItsSubtree) {
    Rt().LoadSceneNow("First");
    auto& copy = Rt().CopyTemplate("templates/Pair.json", {}, glm::quat(1, 0, 0, 0));
    platform::Ref<platform::SceneObject> kid(&copy.Node().Child(0).Owner());
    Rt().Destroy(copy);
    Frame();
    // A Ref compares equal to null once its object is destroyed, which makes this check possible
    // where a raw pointer would dangle.
    EXPECT_EQ(kid, nullptr);
}

TEST_F(Templates, CopyingUnderAParentPlacesTheCopyInWorldSpace) {
    Rt().LoadSceneNow("First");
    auto& parent = Rt().CreateObject("Parent");
    parent.Node().SetPosition({10, 0, 0});
    // Position and scale are both changed so that world and local coordinates differ. Read as
    // local, {1, 2, 3} would land at x = 10 + 2 * 1 = 12 and z = 2 * 3 = 6, and the checks below
    // would fail.
    parent.Node().SetLocalScale({2, 2, 2});
    auto& copy = Rt().CopyTemplate("templates/Pair.json", {1, 2, 3}, glm::quat(1, 0, 0, 0), &parent);
    EXPECT_EQ(copy.Node().Parent(), &parent.Node());
    EXPECT_NEAR(copy.Node().Position().x, 1.0f, 1e-5);
    EXPECT_NEAR(copy.Node().Position().z, 3.0f, 1e-5);
}

TEST_F(Templates, AnInstanceSetsFieldsOfTheFirstMatchingComponentAndKeepsTheRest) {
    // "set" changes fields on this one instance, and the "ref" in it is looked up among the ids of
    // the scene file, not among object names.
    Rt().LoadSceneFromJson("Sets", R"({"objects": [
        {"id": "other", "name": "Other"},
        {"template": "templates/Pair.json", "name": "Changed",
         "set": [{"type": "Test.Recorder", "label": "changed", "partner": {"ref": "other"}}]},
        {"template": "templates/Pair.json", "name": "Plain"}]})");
    auto* changed = Rt().FindObjectByName("Changed");
    auto* plain = Rt().FindObjectByName("Plain");
    ASSERT_NE(changed, nullptr);
    ASSERT_NE(plain, nullptr);
    auto* root = changed->FindComponent<Recorder>();
    EXPECT_EQ(root->label, "changed");
    EXPECT_EQ(root->partner.Get(), Rt().FindObjectByName("Other"));
    // The kid has a Recorder too, but only the first match, the one on the root, is changed.
    EXPECT_EQ(changed->Node().Child(0).Owner().FindComponent<Recorder>()->label, "kid");
    EXPECT_EQ(plain->FindComponent<Recorder>()->label, "root");
    // The template must stay untouched, or later instances would inherit the change.
    EXPECT_EQ(Rt().Templates().Get("templates/Pair.json").FindComponent<Recorder>()->label, "root");
}

TEST_F(Scenes, AReloadDestroysTheOldSceneAndKeepsObjectsMarkedToSurvive) {
    Rt().LoadSceneNow("First");
    Frame();
    auto* keeper = Rt().FindObjectByName("Keeper");
    // Held by Ref because it is destroyed below; the keeper survives, so a plain pointer is enough
    // for it.
    platform::Ref<platform::SceneObject> plain(Rt().FindObjectByName("Plain"));
    Rt().KeepAcrossLoads(*keeper);
    Journal().clear();
    Rt().LoadScene("Second");
    EXPECT_NE(plain, nullptr) << "the load happens at the end of the frame";
    Frame();
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(Rt().ActiveScene()->Name(), "Second");
    EXPECT_EQ(Rt().FindObjectByName("Keeper"), keeper);
    EXPECT_NE(Rt().FindObjectByName("Other"), nullptr);
    auto j = Journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "plain.destroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "keeper.destroy"), j.end());
}

TEST_F(Scenes, DataAssetsAreLoadedOnceAndKeepTheirStateAcrossLoads) {
    Rt().LoadSceneNow("First");
    auto* counter = Rt().FindFirstComponent<Spawner>()->counter.Get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->count, 10);
    // Differs from the 10 that loading sets, so a reloaded asset could not pass for the kept one.
    counter->count = 42;
    Rt().LoadSceneNow("Second");
    auto* again = Rt().FindFirstComponent<Spawner>()->counter.Get();
    EXPECT_EQ(again, counter);
    EXPECT_EQ(again->count, 42);
    EXPECT_EQ(again->loads, 1);
}

TEST_F(Scenes, AnAsyncLoadCompletesAtTheEndOfTheFrame) {
    Rt().LoadSceneNow("First");
    auto op = Rt().LoadSceneAsync("Second");
    bool called = false;
    // Registered before the frame in which the load completes.
    op->OnCompleted([&] { called = true; });
    EXPECT_FALSE(op->IsDone());
    Frame();
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(called);
    EXPECT_EQ(Rt().ActiveScene()->Name(), "Second");
}

TEST_F(Scenes, AnUnknownSceneIsRefusedAtOnce) {
    // The name is checked in the call itself, not when the load would happen.
    EXPECT_THROW(Rt().LoadScene("Nope"), platform::ArgumentException);
    // As a path from the scenes folder this would reach the real "First"; it is refused all the
    // same, as a scene is found by name.
    EXPECT_THROW(Rt().LoadScene("../scenes/First"), platform::ArgumentException);
}

// Each kind of bad file names the file, the JSON path and the problem, and
// leaves the running scene as it was.
struct BadFile {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* json;
    // Exact JSON path of the error, empty when the text does not even parse.
    const char* path;
    // Only a part of the message, so its wording around this may change.
    const char* problem;
};

// CoreTest already derives from the plain test class, so the parameter comes in through the
// interface rather than TestWithParam.
class BadFiles : public CoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithFileAndPathAndKeepTheCurrentScene) {
    Rt().LoadSceneNow("First");
    // Taken before the load so that objects left over from a half-built bad scene would show.
    const size_t before = Rt().ObjectCount();
    const BadFile& c = GetParam();
    try {
        // The last argument is only the name that errors report; the text comes from the table.
        Rt().LoadSceneFromJson("Bad", c.json, "scenes/Bad.json");
        FAIL() << "no error";
    } catch (const platform::DataFileError& e) {
        EXPECT_EQ(e.File(), "scenes/Bad.json");
        EXPECT_EQ(e.JsonPath(), c.path);
        EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.what();
    }
    EXPECT_EQ(Rt().ActiveScene()->Name(), "First");
    EXPECT_EQ(Rt().ObjectCount(), before);
}

// Paths count from zero: "/objects/1/components/0/type" is the type of the second object's first
// component. When a template or asset is at fault, the path points at the place in the scene that
// uses it, and the problem text carries the inner file with its own path.
INSTANTIATE_TEST_SUITE_P(
    Core, BadFiles,
    ::testing::Values(
        BadFile{"BrokenJson", R"({"objects": [ {"name": "A" ]})", "", "invalid JSON"},
        BadFile{"UnknownType", R"({"objects": [{"name": "A"}, {"components": [{"type": "Nope.Thing"}]}]})",
                "/objects/1/components/0/type", "unknown component type 'Nope.Thing'"},
        BadFile{"UnknownField", R"({"objects": [{"components": [{"type": "Test.Recorder", "lable": "x"}]}]})",
                "/objects/0/components/0/lable", "unknown field 'lable' of Test.Recorder"},
        BadFile{"WrongValueType", R"({"objects": [{"components": [{"type": "Test.Recorder", "label": 3}]}]})",
                "/objects/0/components/0/label", "expected a string, got an integer"},
        BadFile{"DanglingReference",
                R"({"objects": [{"components": [{"type": "Test.Recorder", "partner": {"ref": "ghost"}}]}]})",
                "/objects/0/components/0/partner", "no object with id 'ghost'"},
        BadFile{"BadPosition", R"({"objects": [{"children": [{"position": [1, 2]}]}]})",
                "/objects/0/children/0/position", "expected an array of 3 numbers"},
        BadFile{"LayerOutOfRange", R"({"objects": [{"layer": 32}]})", "/objects/0/layer", "layer must be in 0..31"},
        BadFile{"BadTemplate", R"({"objects": [{"template": "templates/Broken.json"}]})", "/objects/0/template",
                "templates/Broken.json: /components/0/label: expected a string"},
        BadFile{"SetWithoutTemplate", R"({"objects": [{"set": [{"type": "Test.Recorder", "label": "x"}]}]})",
                "/objects/0/set", "\"set\" needs a \"template\""},
        BadFile{"SetOfAMissingComponent",
                R"({"objects": [{"template": "templates/Pair.json", "set": [{"type": "Test.Spawner"}]}]})",
                "/objects/0/set/0/type", "the template has no component of type 'Test.Spawner'"},
        BadFile{"SetOfAnUnknownField",
                R"({"objects": [{"template": "templates/Pair.json", "set": [{"type": "Test.Recorder", "lable": 1}]}]})",
                "/objects/0/set/0/lable", "unknown field 'lable' of Test.Recorder"},
        BadFile{"BadAsset",
                R"({"objects": [{"components": [{"type": "Test.Spawner", "counter": {"asset": "BadCounter"}}]}]})",
                "/objects/0/components/0/counter", "data/BadCounter.json: /start: expected an integer"},
        BadFile{"AssetOfWrongType",
                R"({"objects": [{"components": [{"type": "Test.Recorder", "partner": {"asset": "Counter"}}]}]})",
                "/objects/0/components/0/partner", "not of the field's type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scenes, ARecordRegisteredUnderATextNameIsFoundByThatName) {
    const auto* info = platform::TypeRegistry::Instance().Find("Test.Counter");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, platform::TypeKind::Asset);
    // The lookup works both ways: from text to type information and from the C++ type back to the
    // text.
    EXPECT_EQ(platform::TypeRegistry::NameOf<Counter>(), "Test.Counter");
}
