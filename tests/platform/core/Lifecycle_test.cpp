/*
 * Runs small scenes through the runtime and checks which component moments are called, and in what
 * order. Recorder components and the local Behaviour types write "label.moment" entries to a
 * shared journal, and a test reads and empties it with Take between steps. Most tests load a scene
 * from JSON, run a frame or more to get the start moments out of the way, make one change and
 * compare the next entries. Destroy only queues its target, so a test runs another Frame before it
 * expects the object to be gone.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "platform/core/FrameMoments.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace coretest;

namespace {

// Two roots, one of them with two components and a child, so that order within an object, down to
// a child and across to the next root can be told apart by label.
constexpr const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Test.Recorder", "label": "a1"}, {"type": "Test.Recorder", "label": "a2"}],
   "children": [{"name": "A.child", "components": [{"type": "Test.Recorder", "label": "ac"}]}]},
  {"name": "B", "components": [{"type": "Test.Recorder", "label": "b1"}]}
]})";

class Lifecycle : public CoreTest {};

// Returns a copy and clears the journal, so the next Take sees only what happened since. Calling
// it and dropping the result is how the tests discard entries from their setup.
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
    // Loading writes eight entries, a create and an enable for each of four components, at indices
    // 0 to 7. Index 8 is thus the first one written by the frame.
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
    // A Ref compares equal to null once its target has been destroyed, which a plain pointer could
    // not show.
    platform::Ref<platform::SceneObject> ref(a);
    platform::Ref<Recorder> child(a->FindComponentInSubtree<Recorder>(true));
    Rt().Destroy(a);
    EXPECT_NE(ref, nullptr) << "still there until the frame ends";
    EXPECT_NE(child, nullptr);
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(child, nullptr);
    // The frame in which the object was queued still runs all its frame moments. Then the child is
    // disabled and destroyed completely before its parent, and within the parent both components
    // are disabled before either is destroyed.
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
    // No frame has run since the call, so the disabling happens inside SetActive itself.
    EXPECT_THAT(Take(), ElementsAre("a1.disable", "a2.disable", "ac.disable"));
    EXPECT_FALSE(a->Node().Child(0).Owner().IsActiveInTree());
    // The child's own flag stays set; only the state taken from its parents changed. That is how
    // reactivating the parent can bring the child back.
    EXPECT_TRUE(a->Node().Child(0).Owner().IsActiveSelf());
    Frame();
    EXPECT_THAT(Take(), ElementsAre("b1.frame"));
    a->SetActive(true);
    // No create entry here and, in the frames of the other tests, no second start: activating
    // again only enables.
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
    // The components exist from the load on, though no create moment has run yet, so the search
    // has to include inactive objects to find this one.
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
    // The journal entries are written inside AddComponent, before the caller gets the reference
    // back.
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
    // Two frames have run and each threw once. Take empties the journal but leaves the exceptions
    // alone, so the one from the first frame is still counted. A throw does not disable the
    // component either, or there would be no second one.
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_EQ(exceptions[0], "ArgumentException: boom in frame (A/Test.Recorder.OnFrame)");
}

TEST_F(Lifecycle, FindingByTypeSkipsInactiveObjectsUnlessAskedAndSeesInterfaces) {
    LoadJson(R"({"objects": [
      {"name": "On", "components": [{"type": "Test.Recorder", "label": "on"}]},
      {"name": "Off", "active": false, "components": [{"type": "Test.Recorder", "label": "off"}]}]})");
    EXPECT_EQ(Rt().FindAllComponents<Recorder>().size(), 1u);
    EXPECT_EQ(Rt().FindAllComponents<Recorder>(true).size(), 2u);
    // Searching by the base class Behaviour finds the Recorders too, so the match is on what an
    // object is, not on its exact type.
    EXPECT_EQ(Rt().FindAllComponents<platform::Behaviour>(true).size(), 2u);
    EXPECT_EQ(Rt().FindFirstComponent<Recorder>()->label, "on");
}

TEST_F(Lifecycle, DestroyingOneComponentRemovesItAtTheEndOfTheFrame) {
    LoadJson(kTwoObjects);
    Frame();
    Take();
    auto* a = Rt().FindObjectByName("A");
    // FindComponents keeps file order, which makes index 1 the component labelled a2.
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
    // Three calls but only two changes of state, so two entries.
    EXPECT_EQ(p.seen, (std::vector<bool>{true, false}));
}

TEST_F(Lifecycle, AComponentAddedWhileItsObjectIsTornDownIsDestroyedWithIt) {
    // Adds a component from within its object's own teardown, so the set of components grows while
    // they are being disabled. The object must still go in the same frame, and without an
    // exception being logged.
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

// ---- per-frame moments by type ------------------------------------------

namespace {

// Moments that reach the journal as "<label>.<moment>"; the hooks differ only
// in where the override is declared.
struct Noter : platform::Behaviour {
    // Stands until a label is assigned, which happens only after AddComponent has returned.
    std::string label = "?";
    void Note(const char* moment) { Journal().push_back(label + "." + moment); }
};
struct FrameOnly : Noter {
    void OnFrame() override { Note("frame"); }
};
struct StepAndGui : Noter {
    void OnPhysicsStep() override { Note("step"); }
    void OnGui() override { Note("gui"); }
};
// Has no override of its own; the one it runs is declared in its base.
struct InheritsFrame : FrameOnly {};
// The override is private. A virtual call through the base still reaches it, but code outside the
// class could not name it, so finding out which moments a type has must cope with that.
class PrivateFrame : public Noter {
    void OnFrame() override { Note("frame"); }
};

}  // namespace

TEST_F(Lifecycle, EachComponentGetsTheMomentsItsTypeDefinesWhereverTheOverrideLives) {
    Rt().GetTime().SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    LoadJson(R"({"objects": [{"name": "A"}]})");
    auto* a = Rt().FindObjectByName("A");
    // The pointer is a unique_ptr to Noter, so at AttachComponent the real type is no longer known
    // at compile time and cannot be used to pick the moments.
    auto add = [&](std::unique_ptr<Noter> c, const char* label) {
        c->label = label;
        a->AttachComponent(std::move(c));
    };
    a->AddComponent<Noter>().label = "none";
    a->AddComponent<FrameOnly>().label = "frame";
    a->AddComponent<StepAndGui>().label = "stepgui";
    a->AddComponent<InheritsFrame>().label = "inherited";
    a->AddComponent<PrivateFrame>().label = "private";
    // Attached without its static type (an unregistered type): every moment.
    add(std::make_unique<FrameOnly>(), "attached");
    // This frame carries the start moments and anything else that comes only once; the one after
    // the clear shows a steady frame.
    Frame();
    Journal().clear();
    Frame();
    // The steps of all components come first, then all frame moments, then all GUI passes, each in
    // creation order. The component labelled none overrides no per-frame moment and leaves no
    // entry.
    EXPECT_THAT(Take(), ElementsAre("stepgui.step", "frame.frame", "inherited.frame", "private.frame",
                                    "attached.frame", "stepgui.gui"));
}

TEST_F(Lifecycle, EveryFrameMomentsKeepCreationOrderAcrossDestructionsAndLateAdditions) {
    LoadJson(R"({"objects": [
      {"name": "A", "components": [{"type": "Test.Recorder", "label": "a"}]},
      {"name": "B", "components": [{"type": "Test.Recorder", "label": "b"}]},
      {"name": "C", "components": [{"type": "Test.Recorder", "label": "c"}]}]})");
    Frame();
    Rt().Destroy(Rt().FindObjectByName("B"));
    auto& late = Rt().FindObjectByName("A")->AddComponent<FrameOnly>();
    late.label = "late";
    Frame();  // B leaves at the end of this frame; late starts
    Take();
    Frame();
    // The late component sits on A but was made after the one on C, so it runs last: order follows
    // creation, not the place of the object in the scene.
    EXPECT_THAT(Take(), ElementsAre("a.frame", "c.frame", "late.frame"));
}

TEST_F(Lifecycle, EveryFrameMomentsKeepCreationOrderThroughLongChurnOfDeathsAndBirths) {
    // Deaths leave holes in the moment lists that are closed only now and
    // then, from the first hole on: whatever the pattern, each frame calls
    // exactly the live components in creation order, and a component moved
    // by an earlier closing is still taken out when it dies.
    LoadJson(R"({"objects": []})");
    // Every third component also says its moment is idle, and each frame one
    // of them changes its mind: the saying stays with its component through
    // the closings.
    std::vector<std::pair<platform::Ref<platform::SceneObject>, std::string>> live;
    int made = 0;
    auto add = [&] {
        auto& o = Rt().CreateObject("o" + std::to_string(made));
        auto& c = o.AddComponent<FrameOnly>();
        c.label = "o" + std::to_string(made);
        // The counter moves on here, after the name and label have used it, so o0, o3, o6 and so
        // on start idle.
        c.SetMomentIdle(platform::FrameMoment::Frame, made++ % 3 == 0);
        live.emplace_back(platform::Ref<platform::SceneObject>(&o), c.label);
    };
    auto frameOf = [](const platform::Ref<platform::SceneObject>& o) { return o->FindComponent<FrameOnly>(); };
    for (int i = 0; i < 40; ++i) add();
    Frame();
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same pattern of
    // deaths and births on each run.
    uint32_t lcg = 12345;
    for (int f = 0; f < 120; ++f) {
        lcg = lcg * 1664525u + 1013904223u;
        // Mostly one death near the end or anywhere, now and then a burst at the front.
        const size_t kills = f % 17 == 0 ? 6 : (lcg >> 28) % 3;
        // Stopping at four live objects keeps the index below in range: with five left, the lowest
        // pick counted from the end is 5 - 1 - 2 = 2. It also means there is one left to pick for
        // the idle change.
        for (size_t k = 0; k < kills && live.size() > 4; ++k) {
            // An odd k picks among the last three. An even k picks anywhere, or index k itself in
            // a burst: with 40 live, k = 0 takes index 0, k = 1 one of 36 to 38, and k = 2 index
            // 2.
            const size_t at = k % 2 ? live.size() - 1 - (lcg >> 8) % 3 : (f % 17 == 0 ? k : (lcg >> 12) % live.size());
            Rt().Destroy(live[at].first.Get());
            // Erased at once although the object lives until the frame ends, so live lists just
            // what the checked frame should call.
            live.erase(live.begin() + static_cast<long>(at));
        }
        for (size_t k = 0; k < (lcg >> 20) % 3; ++k) add();
        FrameOnly* changing = frameOf(live[(lcg >> 4) % live.size()].first);
        changing->SetMomentIdle(platform::FrameMoment::Frame, !changing->IsMomentIdle(platform::FrameMoment::Frame));
        Frame();  // deaths leave at its end; births start in it
        Take();
        Frame();
        std::vector<std::string> expected;
        // New objects join at the end and erasing keeps the order, so live is in creation order
        // and expected can be read straight off it.
        for (const auto& [o, label] : live)
            if (!frameOf(o)->IsMomentIdle(platform::FrameMoment::Frame)) expected.push_back(label + ".frame");
        ASSERT_THAT(Take(), ElementsAreArray(expected)) << "frame " << f;
    }
}

namespace {

// Says from its constructor that its moments are idle.
struct Sleeper : StepAndGui {
    // Said while the component is still being constructed, so the marks have to hold until it
    // takes part in frames.
    Sleeper() {
        SetMomentIdle(platform::FrameMoment::PhysicsStep, true);
        SetMomentIdle(platform::FrameMoment::Gui, true);
    }
};
// Wakes another component's physics step from its own.
struct Waker : StepAndGui {
    platform::Component* wakes = nullptr;
    void OnPhysicsStep() override {
        // Noted before waking the other, so the waker's entry stands ahead of any step it sets off
        // in the same walk.
        StepAndGui::OnPhysicsStep();
        if (wakes) wakes->SetMomentIdle(platform::FrameMoment::PhysicsStep, false);
    }
};

}  // namespace

TEST_F(Lifecycle, AMomentSaidIdleIsPassedOverUntilSaidBusyAgainAlsoLaterInTheSameWalk) {
    Rt().GetTime().SetFixedDeltaTime(1.0f / 60.0f);  // one physics step per frame
    LoadJson(R"({"objects": [{"name": "A"}]})");
    auto* a = Rt().FindObjectByName("A");
    auto& early = a->AddComponent<Sleeper>();
    early.label = "early";
    auto& waker = a->AddComponent<Waker>();
    waker.label = "waker";
    auto& late = a->AddComponent<Sleeper>();
    late.label = "late";
    auto& busy = a->AddComponent<StepAndGui>();
    busy.label = "busy";
    Frame();
    Take();
    // Nobody wakes yet: the sleepers' steps and GUI passes are passed over.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("waker.step", "busy.step", "waker.gui", "busy.gui"));
    // Woken during the walk, a later component runs in that walk; an earlier
    // one from the next. The GUI pass is idle on its own.
    waker.wakes = &late;
    // The walk has not reached the component labelled late when it is woken, so it still gets its
    // step in this frame.
    Frame();
    EXPECT_THAT(Take(), ElementsAre("waker.step", "late.step", "busy.step", "waker.gui", "busy.gui"));
    waker.wakes = &early;
    Frame();
    // The component labelled early was woken after the walk had passed it, so it is missing here
    // and appears one frame later. The other stays awake, as waking is not for one step only.
    EXPECT_THAT(Take(), ElementsAre("waker.step", "late.step", "busy.step", "waker.gui", "busy.gui"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("early.step", "waker.step", "late.step", "busy.step", "waker.gui", "busy.gui"));
    // Each moment has its own idle mark: waking the step left the GUI pass asleep.
    EXPECT_TRUE(late.IsMomentIdle(platform::FrameMoment::Gui));
    EXPECT_FALSE(late.IsMomentIdle(platform::FrameMoment::PhysicsStep));
}

// ---- mass destruction -----------------------------------------------------

namespace {

// A parent with n children named c0.., each holding a Recorder.
std::string ParentWithChildren(int n) {
    // Places the parent between two other roots, so tests can see whether its neighbours keep
    // their order. Each child's name is also its Recorder's label; for n = 2 they are c0 and c1.
    std::string s = R"({"objects": [{"name": "First"}, {"name": "Parent", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += R"({"name": "c)" + std::to_string(i) + R"(", "components": [{"type": "Test.Recorder", "label": "c)" +
             std::to_string(i) + R"("}]})";
    }
    return s + R"(]}, {"name": "Last"}]})";
}

std::vector<std::string> Names(const std::vector<platform::SceneObject*>& objects) {
    std::vector<std::string> out;
    for (auto* o : objects) out.push_back(o->Name());
    return out;
}

std::vector<std::string> ChildNames(const platform::SceneObject& o) {
    std::vector<std::string> out;
    for (auto* c : o.Node().Children()) out.push_back(c->Owner().Name());
    return out;
}

}  // namespace

TEST_F(Lifecycle, DestroyingManySiblingsAndRootsInOneFrameKeepsTheRestInOrder) {
    LoadJson(ParentWithChildren(6));
    Frame();
    auto* parent = Rt().FindObjectByName("Parent");
    // Every other child, a root, and a child queued before its own new parent.
    for (const char* n : {"c0", "c2", "c4"}) Rt().Destroy(Rt().FindObjectByName(n));
    auto* c5 = Rt().FindObjectByName("c5");
    auto* holder = &Rt().CreateObject("Holder");
    // Moved under the holder and then queued ahead of it, so when the holder's turn comes its
    // child has already been queued by itself. It must be destroyed once, not twice.
    Rt().FindObjectByName("c3")->Node().SetParent(&holder->Node());
    Rt().Destroy(Rt().FindObjectByName("c3"));
    Rt().Destroy(holder);
    Rt().Destroy(Rt().FindObjectByName("First"));
    const size_t before = Rt().ObjectCount();
    Frame();
    // The six are c0, c2, c4, c3, Holder and First. A child destroyed twice would throw the count
    // off.
    EXPECT_EQ(Rt().ObjectCount(), before - 6);
    EXPECT_THAT(Names(Rt().ActiveScene()->Roots()), ElementsAre("Parent", "Last"));
    EXPECT_THAT(ChildNames(*parent), ElementsAre("c1", "c5"));
    // Indices must close up after removals: c5 falls from 5 to 1 as four siblings before it leave,
    // and the parent from 1 to 0 with First gone.
    EXPECT_EQ(c5->Node().ChildIndex(), 1);
    EXPECT_EQ(parent->Node().ChildIndex(), 0);
    EXPECT_EQ(Rt().FindFirstComponent<Recorder>()->label, "c1");
    // New roots join the end; the scene order holds from there on.
    Rt().CreateObject("New");
    EXPECT_THAT(Names(Rt().ActiveScene()->Roots()), ElementsAre("Parent", "Last", "New"));
    EXPECT_EQ(Rt().FindObjectByName("New")->Node().ChildIndex(), 2);
}

TEST_F(Lifecycle, ADestroyMomentThatMovesASiblingAwayLeavesItAliveAndTheRestDestroyed) {
    // Takes a sibling out of the parent's child list while that parent's subtree is being
    // destroyed, so the walk over the children cannot count on the list staying the same.
    struct MovesSibling : platform::Behaviour {
        platform::SceneObject* sibling = nullptr;
        platform::SceneObject* to = nullptr;
        void OnDestroy() override { sibling->Node().SetParent(&to->Node()); }
    };
    LoadJson(ParentWithChildren(3));
    auto* parent = Rt().FindObjectByName("Parent");
    auto& m = Rt().FindObjectByName("c0")->AddComponent<MovesSibling>();
    // OnDestroy follows both pointers, so they are set here, before anything is destroyed. The
    // target, Last, lies outside the doomed subtree.
    m.sibling = Rt().FindObjectByName("c1");
    m.to = Rt().FindObjectByName("Last");
    platform::Ref<platform::SceneObject> c2(Rt().FindObjectByName("c2"));
    Frame();
    Rt().Destroy(parent);
    Frame();
    // The child after the one that was moved must not be skipped because the list became shorter.
    EXPECT_EQ(c2, nullptr);
    auto* c1 = Rt().FindObjectByName("c1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(&c1->Node().Parent()->Owner(), Rt().FindObjectByName("Last"));
    EXPECT_THAT(Names(Rt().ActiveScene()->Roots()), ElementsAre("First", "Last"));
    EXPECT_TRUE(exceptions.empty());
}
