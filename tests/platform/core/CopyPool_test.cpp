/*
 * Checks how pooled copies of a template or a live object are parked on destruction, handed out
 * again, rebuilt or freed. Recorder components on the copies write their moments to a shared
 * journal, and the tests compare that journal, object addresses and pool counts. The fixture's
 * Take() drains the journal, so an expectation covers just the moments since the previous drain;
 * moving or dropping a drain changes what later expectations see. Destroy is followed by Frame()
 * before its result is checked.
 */
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include "CoreFixture.h"
#include "platform/core/CopyPool.h"
#include "platform/core/FrameMoments.h"

using ::testing::ElementsAre;
using namespace coretest;

namespace {

// Two functions named Take are in play: the fixture's own returns and empties the journal, while
// P().Take hands out a copy.
class Pool : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The scene comes first because loading one replaces what was there; a holder made earlier
        // would not survive it.
        Rt().LoadSceneNow("First");
        proto = &Rt().Templates().Get("templates/Pair.json");
        holder = &Rt().CreateObject("Holder");
        Frame();
        Journal().clear();
    }
    // The copies' moments (the scene's own recorders left out).
    std::vector<std::string> Take() {
        std::vector<std::string> j;
        // rfind with position 0 matches at the very start of the entry, so "plain.frame" is
        // dropped and "root.frame" is kept.
        for (const std::string& e : Journal())
            if (e.rfind("keeper.", 0) != 0 && e.rfind("plain.", 0) != 0) j.push_back(e);
        // The skipped scene entries are cleared too, so nothing carries over into the next drain.
        Journal().clear();
        return j;
    }
    platform::CopyPool& P() { return Rt().Pool(); }

    const platform::SceneObject* proto = nullptr;
    platform::SceneObject* holder = nullptr;
};

}  // namespace

TEST_F(Pool, ADestroyedCopyIsParkedAndHandedOutAgainAsItsSourceIs) {
    platform::SceneObject& copy = P().Take(*proto, holder);
    EXPECT_THAT(Take(), ElementsAre("root.create", "root.enable", "kid.create", "kid.enable"));
    Frame();
    Take();
    // Its user changes it every way a pooled look may be changed.
    platform::SceneObject& kid = copy.Node().Child(0).Owner();
    // This pointer and the references to copy and kid are used again after the destroy below. That
    // holds because parking keeps the objects in memory.
    auto* rootRecorder = copy.FindComponent<Recorder>();
    rootRecorder->label = "changed";
    rootRecorder->partner = holder;
    copy.SetName("Renamed");
    kid.Node().SetLocalPosition({7, 7, 7});
    kid.SetActive(false);
    // With the kid inactive and the root's recorder disabled, both have already had their disable
    // moment. The drain below removes those entries, which is why parking adds none later.
    copy.FindComponent<Recorder>()->SetEnabled(false);
    rootRecorder->SetMomentIdle(platform::FrameMoment::Frame, true);
    Take();

    // Destroyed with its parent: parked, not freed; its moments say disabled.
    // To what held it, it is gone.
    platform::Ref<platform::SceneObject> ref(&copy);
    platform::Ref<platform::SceneObject> kidRef(&kid);
    // Kept because the address will be the same after reuse, so the id is what tells the two lives
    // of the object apart.
    const uint64_t id = copy.InstanceId();
    // The copy goes as a child of the holder, not by a direct request.
    Rt().Destroy(holder);
    Frame();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(kidRef.IsAlive());
    EXPECT_EQ(P().Parked(*proto), 1u);
    // Parked counts copies and ParkedObjects counts the objects in them: one copy made of a root
    // and a kid gives 1 and 2.
    EXPECT_EQ(P().ParkedObjects(), 2u);
    EXPECT_FALSE(copy.IsActiveInTree());
    EXPECT_EQ(copy.Node().Parent(), nullptr);
    EXPECT_EQ(Rt().FindObjectByName("Renamed"), nullptr) << "out of the scene";
    EXPECT_THAT(Take(), ::testing::IsEmpty()) << "disabled already, nothing destroyed";

    // Taken again: the same object, put back to the template, enabled but
    // neither created nor started again.
    auto& other = Rt().CreateObject("Other");
    platform::SceneObject& again = P().Take(*proto, &other);
    EXPECT_EQ(&again, &copy);
    EXPECT_NE(again.InstanceId(), id) << "a new object to everyone";
    // The old reference stays dead although the object at that address is in use again.
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(P().Parked(*proto), 0u);
    EXPECT_EQ(again.Name(), "Pair");
    EXPECT_EQ(again.Node().Parent(), &other.Node());
    EXPECT_TRUE(again.IsActiveInTree());
    EXPECT_TRUE(kid.IsActiveInTree());
    EXPECT_FLOAT_EQ(kid.Node().LocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(kid.Node().LocalPosition().y, 1.0f);
    EXPECT_EQ(rootRecorder->label, "root");
    EXPECT_TRUE(rootRecorder->Enabled());
    EXPECT_FALSE(rootRecorder->IsMomentIdle(platform::FrameMoment::Frame));
    EXPECT_EQ(rootRecorder->partner.Get(), &kid) << "references into the copy point into it again";
    EXPECT_EQ(kid.FindComponent<Recorder>()->partner.Get(), &again);
    EXPECT_EQ(Rt().FindObjectByName("Pair"), &again);
    Frame();
    // No start moment appears, since the copy had its start in the frame run right after it was
    // first taken.
    EXPECT_THAT(Take(), ElementsAre("root.enable", "kid.enable", "root.frame", "kid.frame"));
}

TEST_F(Pool, ACopyAtTheRootOfTheSceneIsParkedWhenDestroyedItself) {
    platform::SceneObject& copy = P().Take(*proto);
    EXPECT_EQ(Rt().FindObjectByName("Pair"), &copy);
    Rt().Destroy(copy);
    Frame();
    EXPECT_EQ(P().Parked(*proto), 1u);
    EXPECT_EQ(Rt().FindObjectByName("Pair"), nullptr);
    EXPECT_EQ(&P().Take(*proto), &copy);
    EXPECT_EQ(Rt().FindObjectByName("Pair"), &copy);
    EXPECT_FALSE(copy.IsDestroyRequested());
}

// Takes a copy in its every-frame moment and destroys it in the same frame,
// before the copy's components had their first frame.
class Churner : public platform::Behaviour {
public:
    const platform::SceneObject* source = nullptr;
    void OnFrame() override {
        if (done) return;
        // Set before the work so it happens once; otherwise the second Frame() of the test would
        // take and destroy another copy and add its moments to the journal.
        done = true;
        GetRuntime().Destroy(GetRuntime().Pool().Take(*source, &Owner()));
    }
    bool done = false;
};

TEST_F(Pool, ACopyDestroyedBeforeItStartedStartsWhenHandedOutAgain) {
    holder->AddComponent<Churner>().source = proto;
    Frame();
    // Create and enable run inside Take, and the disable follows in the same frame with no start
    // between them.
    EXPECT_THAT(Take(), ElementsAre("root.create", "root.enable", "kid.create", "kid.enable", "root.disable",
                                    "kid.disable"));
    ASSERT_EQ(P().Parked(*proto), 1u);
    P().Take(*proto, holder);
    Frame();
    // Start was still owed to this copy, so it comes now, after enable and before the first frame
    // moment. Create is not repeated.
    EXPECT_THAT(Take(), ElementsAre("root.enable", "kid.enable", "root.start", "kid.start", "root.frame",
                                    "kid.frame"));
}

TEST_F(Pool, ACopyWhoseShapeChangedIsFreedAndAFreshOneMade) {
    platform::SceneObject& copy = P().Take(*proto, holder);
    copy.AddComponent<Recorder>().label = "extra";
    Rt().Destroy(copy);
    Frame();
    // The extra component does not prevent parking; the mismatch is found when the copy is next
    // asked for.
    EXPECT_EQ(P().Parked(*proto), 1u);
    Take();
    platform::SceneObject& fresh = P().Take(*proto, holder);
    EXPECT_EQ(P().Parked(*proto), 0u);
    EXPECT_EQ(fresh.Components().size(), 1u);
    // The changed one is destroyed, a new one created.
    EXPECT_THAT(Take(), ElementsAre("kid.destroy", "root.destroy", "extra.destroy", "root.create", "root.enable",
                                    "kid.create", "kid.enable"));
}

TEST_F(Pool, ACopyTakenUnderAnotherIsParkedApartWhenTheOuterOneCannotBeReused) {
    auto& source = Rt().CreateObject("Outer");
    source.AddComponent<Recorder>().label = "outer";
    platform::SceneObject& outer = P().Take(source, holder);
    platform::SceneObject& inner = P().Take(*proto, &outer);
    Rt().Destroy(outer);
    Frame();
    EXPECT_EQ(P().Parked(source), 1u);
    // The inner copy is not counted under its own source while it sits within the parked outer
    // one.
    EXPECT_EQ(P().Parked(*proto), 0u) << "parked inside the outer one";
    Take();
    // The outer one has a child its source lacks: freed, and the inner one
    // it held goes back to its own source's copies.
    platform::SceneObject& again = P().Take(source, holder);
    EXPECT_EQ(again.Node().ChildCount(), 0u);
    EXPECT_EQ(P().Parked(*proto), 1u);
    EXPECT_EQ(&P().Take(*proto, holder), &inner);
    // The first three moments come from replacing the outer copy, the last two from reusing the
    // inner one. The absence of root.destroy and kid.destroy shows the inner copy outlived its
    // parent.
    EXPECT_THAT(Take(), ElementsAre("outer.destroy", "outer.create", "outer.enable", "root.enable", "kid.enable"));
}

TEST_F(Pool, ReplacingTheSceneFreesParkedAndLiveCopies) {
    platform::Ref<platform::SceneObject> parked(&P().Take(*proto, holder));
    platform::Ref<platform::SceneObject> live(&P().Take(*proto, holder));
    Rt().Destroy(parked.Get());
    Frame();
    ASSERT_EQ(P().ParkedTotal(), 1u);
    Take();
    Rt().LoadSceneNow("First");
    EXPECT_FALSE(parked.IsAlive());
    EXPECT_FALSE(live.IsAlive());
    EXPECT_EQ(P().ParkedTotal(), 0u);
    const auto j = Take();
    // One destroy from the parked copy and one from the live copy make 2. Counting leaves the
    // order between them open.
    EXPECT_EQ(std::count(j.begin(), j.end(), "root.destroy"), 2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "kid.destroy"), 2);
}

TEST_F(Pool, ACopyOfALiveSourceThatIsGoneIsFreedWhenDestroyed) {
    auto& source = Rt().CreateObject("Source");
    source.AddComponent<Recorder>().label = "src";
    platform::SceneObject& copy = P().Take(source, holder);
    copy.FindComponent<Recorder>()->label = "copy";
    platform::Ref<platform::SceneObject> ref(&copy);
    Rt().Destroy(source);
    // This frame completes the source's removal before the copy is destroyed, so the copy no
    // longer has a source to be parked for.
    Frame();
    Rt().Destroy(copy);
    Frame();
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_EQ(P().ParkedTotal(), 0u);
}
