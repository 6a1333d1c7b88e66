#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "CoreFixture.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace coretest;

namespace {

constexpr const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Test.Recorder", "label": "a1"}, {"type": "Test.Recorder", "label": "a2"}],
   "children": [{"name": "A.child", "components": [{"type": "Test.Recorder", "label": "ac"}]}]},
  {"name": "B", "components": [{"type": "Test.Recorder", "label": "b1"}]}
]})";

class Lifecycle : public CoreTest {};

std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
}

}  // namespace

TEST_F(Lifecycle, EachObjectsComponentsAreCreatedThenEnabledInFileOrder) {
    LoadJson(kTwoObjects);
    EXPECT_THAT(Take(), ElementsAre("a1.create", "a1.enable", "a2.create", "a2.enable", "ac.create", "ac.enable",
                                    "b1.create", "b1.enable"));
}

TEST_F(Lifecycle, StartupHookRunsAfterTheFirstSceneIsEnabledAndBeforeAnyFirstFrame) {
    Rt().AddStartupHook([](platform::Runtime&) { Journal().push_back("hook"); });
    LoadJson(kTwoObjects);
    Frame();
    auto j = Take();
    ASSERT_GE(j.size(), 10u);
    EXPECT_EQ(j[8], "hook");
    EXPECT_EQ(j[9], "a1.start");
    // Once per run: a second load does not run it again.
    LoadJson(kTwoObjects);
    auto again = Take();
    EXPECT_EQ(std::count(again.begin(), again.end(), "hook"), 0);
}

TEST_F(Lifecycle, FirstFrameMomentRunsOnceBeforeTheFirstEveryFrameMoment) {
    LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "Test.Recorder", "label": "a"}]}]})");
    Take();
    Frame(3);
    EXPECT_THAT(Take(), ElementsAre("a.start", "a.frame", "a.frame", "a.frame"));
}

TEST_F(Lifecycle, DestructionHappensAtTheEndOfTheFrameChildrenFirst) {
    LoadJson(kTwoObjects);
    Frame();
    Take();
    platform::SceneObject* a = Rt().FindObjectByName("A");
    ASSERT_NE(a, nullptr);
    platform::Ref<platform::SceneObject> ref(a);
    platform::Ref<Recorder> child(a->FindComponentInSubtree<Recorder>(true));
    Rt().Destroy(a);
    EXPECT_NE(ref, nullptr) << "still there until the frame ends";
    EXPECT_NE(child, nullptr);
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(child, nullptr);
    EXPECT_THAT(Take(), ElementsAre("a1.frame", "a2.frame", "ac.frame", "b1.frame", "ac.disable", "ac.destroy",
                                    "a1.disable", "a2.disable", "a1.destroy", "a2.destroy"));
    EXPECT_EQ(Rt().FindObjectByName("A"), nullptr);
}

TEST_F(Lifecycle, DeactivatingAnObjectDisablesItsSubtreeAndReactivatingEnablesAgain) {
    LoadJson(kTwoObjects);
    Frame();
    Take();
    platform::SceneObject* a = Rt().FindObjectByName("A");
    a->SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("a1.disable", "a2.disable", "ac.disable"));
    EXPECT_FALSE(a->Node().Child(0).Owner().IsActiveInTree());
    EXPECT_TRUE(a->Node().Child(0).Owner().IsActiveSelf());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b1.frame"));
    a->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("a1.enable", "a2.enable", "ac.enable"));
}

TEST_F(Lifecycle, DisablingAComponentStopsOnlyItsMomentsAndEnablingCallsEnabledAgain) {
    LoadJson(kTwoObjects);
    Frame();
    Take();
    auto* a1 = Rt().FindObjectByName("A")->FindComponent<Recorder>();
    a1->SetEnabled(false);
    Frame();
    a1->SetEnabled(true);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a1.disable", "a2.frame", "ac.frame", "b1.frame", "a1.enable", "a1.frame",
                                    "a2.frame", "ac.frame", "b1.frame"));
}

TEST_F(Lifecycle, ComponentsOfAnObjectThatStartsInactiveAreCreatedWhenItIsFirstActivated) {
    LoadJson(R"({"objects": [{"name": "A", "active": false,
                  "components": [{"type": "Test.Recorder", "label": "a"}]}]})");
    Frame();
    EXPECT_TRUE(Take().empty());
    auto objs = Rt().FindAllComponents<Recorder>(true);
    ASSERT_EQ(objs.size(), 1u);
    objs[0]->Owner().SetActive(true);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.create", "a.enable", "a.start", "a.frame"));
}

TEST_F(Lifecycle, AComponentAddedAtRunTimeIsCreatedAndEnabledAtOnceAndStartsNextFrame) {
    LoadJson(R"({"objects": [{"name": "A"}]})");
    Frame();
    auto& r = Rt().FindObjectByName("A")->AddComponent<Recorder>();
    r.label = "late";  // label is set after creation, so the first notes read "?"
    EXPECT_THAT(Take(), ElementsAre("?.create", "?.enable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("late.start", "late.frame"));
}

TEST_F(Lifecycle, AnExceptionInOneMomentIsLoggedAndTheOthersStillRunThatFrame) {
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "Test.Recorder", "label": "bad", "throwIn": "frame"},
                                   {"type": "Test.Recorder", "label": "good"}]}]})");
    Frame();
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("bad.frame", "good.frame"));
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_EQ(exceptions[0], "ArgumentException: boom in frame (A/Test.Recorder.OnFrame)");
}

TEST_F(Lifecycle, FindingByTypeSkipsInactiveObjectsUnlessAskedAndSeesInterfaces) {
    LoadJson(R"({"objects": [
      {"name": "On", "components": [{"type": "Test.Recorder", "label": "on"}]},
      {"name": "Off", "active": false, "components": [{"type": "Test.Recorder", "label": "off"}]}]})");
    EXPECT_EQ(Rt().FindAllComponents<Recorder>().size(), 1u);
    EXPECT_EQ(Rt().FindAllComponents<Recorder>(true).size(), 2u);
    EXPECT_EQ(Rt().FindAllComponents<platform::Behaviour>(true).size(), 2u);
    EXPECT_EQ(Rt().FindFirstComponent<Recorder>()->label, "on");
}

TEST_F(Lifecycle, DestroyingOneComponentRemovesItAtTheEndOfTheFrame) {
    LoadJson(kTwoObjects);
    Frame();
    Take();
    auto* a = Rt().FindObjectByName("A");
    auto* a2 = a->FindComponents<Recorder>()[1];
    platform::Ref<Recorder> ref(a2);
    Rt().Destroy(a2);
    Rt().Destroy(a2);  // twice: still once
    EXPECT_NE(ref, nullptr);
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(a->FindComponents<Recorder>().size(), 1u);
    auto j = Take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "a2.destroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "a2.disable"), 1);
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a1.frame", "ac.frame", "b1.frame"));
}

TEST_F(Lifecycle, ApplicationPauseAndResumeReachActiveBehaviours) {
    struct Pausable : platform::Behaviour {
        std::vector<bool> seen;
        void OnAppPause(bool paused) override { seen.push_back(paused); }
    };
    LoadJson(R"({"objects": [{"name": "A"}]})");
    auto& p = Rt().FindObjectByName("A")->AddComponent<Pausable>();
    Rt().SetAppPaused(true);
    Rt().SetAppPaused(true);  // no change, no call
    Rt().SetAppPaused(false);
    EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
}

TEST_F(Lifecycle, AComponentAddedWhileItsObjectIsTornDownIsDestroyedWithIt) {
    struct AddsOnDisable : platform::Behaviour {
        void OnDisable() override { Owner().AddComponent<Recorder>().label = "late"; }
    };
    LoadJson(R"({"objects": [{"name": "A", "components": [{"type": "Test.Recorder", "label": "a"}]}]})");
    auto* a = Rt().FindObjectByName("A");
    a->AddComponent<AddsOnDisable>();
    platform::Ref<platform::SceneObject> ref(a);
    Frame();
    Take();
    Rt().Destroy(a);
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_TRUE(exceptions.empty());
}
