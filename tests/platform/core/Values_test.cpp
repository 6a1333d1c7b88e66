// Small value services of the core: references, scene nodes, callbacks,
// random numbers, record JSON, the pointer, time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "CoreFixture.h"
#include "platform/core/Callback.h"
#include "platform/core/Random.h"
#include "platform/core/RecordJson.h"
#include "platform/core/ScriptedPointer.h"

using namespace coretest;

namespace {

// Has no platform base class, so a reference or search that uses this type has to work through a
// plain interface.
struct IGreeter {
    virtual ~IGreeter() = default;
    virtual int Greet() = 0;
};
class Greeter : public platform::Behaviour, public IGreeter {
public:
    int Greet() override { return 7; }
    // Adds up instead of overwriting, so a missed or repeated call shows in the total.
    void Hear(int v) { heard += v; }
    int heard = 0;
};

struct Inner {
    static void Describe(platform::TypeBuilder<Inner>& t) { t.Field("v", &Inner::v); }
    float v = 0;
};
struct SaveRecord {
    // The order of the fields here does not set the order in the text: ToText writes "inner"
    // before "names".
    static void Describe(platform::TypeBuilder<SaveRecord>& t) {
        t.Field("idLevel", &SaveRecord::idLevel).Field("names", &SaveRecord::names).Field("inner", &SaveRecord::inner);
    }
    int idLevel = 0;
    std::vector<std::string> names;
    Inner inner;
};

// Compares each component with a tolerance of 1e-4, since rotations leave small rounding errors.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

class Values : public CoreTest {};

}  // namespace

PLATFORM_REGISTER_RECORD(Inner, "Test.Inner")
PLATFORM_REGISTER_RECORD(SaveRecord, "Test.SaveRecord+Data")

TEST_F(Values, ARefToAnInterfaceIsMissingOnceItsObjectIsDestroyed) {
    LoadJson(R"({"objects": [{"name": "G"}]})");
    auto& g = Rt().FindObjectByName("G")->AddComponent<Greeter>();
    auto ref = platform::Ref<IGreeter>::FromObject(&g);
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Greet(), 7);
    Rt().Destroy(&g);
    // Destroy is a request that the frame carries out, so the reference is checked after it.
    Frame();
    EXPECT_EQ(ref, nullptr);
    EXPECT_THROW(ref->Greet(), platform::NullReferenceException);
}

TEST_F(Values, ReparentingKeepsTheWorldPoseOrTheLocalPoseAsAsked) {
    auto& parent = Rt().CreateObject("P");
    parent.Node().SetPosition({10, 0, 0});
    parent.Node().SetEulerAngles({0, 90, 0});
    auto& child = Rt().CreateObject("C");
    child.Node().SetPosition({1, 2, 3});

    // With true the world pose stays, so the child remains at (1, 2, 3) although its new parent
    // sits at x = 10 and is turned.
    child.Node().SetParent(&parent.Node(), true);
    EXPECT_TRUE(Near(child.Node().Position(), {1, 2, 3}));
    child.Node().SetParent(nullptr, true);
    child.Node().SetLocalPosition({1, 2, 3});
    // With false the local pose stays and the world pose follows from the parent: its turn makes
    // (1, 2, 3) into (3, 2, -1), and its position adds 10 on x, giving (13, 2, -1).
    child.Node().SetParent(&parent.Node(), false);
    // Local (1,2,3) turned 90 degrees about +Y: +Z maps to +X.
    EXPECT_TRUE(Near(child.Node().Position(), {13, 2, -1}));
    // The child already hangs under this parent, so the call would close a loop and is refused.
    EXPECT_THROW(parent.Node().SetParent(&child.Node()), platform::ArgumentException);
}

TEST_F(Values, AWorldMatrixIsTheParentsTimesTranslationRotationAndScale) {
    auto& parent = Rt().CreateObject("P");
    parent.Node().SetLocalPosition({3, -1, 2});
    parent.Node().SetLocalEulerAngles({10, 70, -25});
    parent.Node().SetLocalScale({2, 0.5f, 1.5f});
    auto& child = Rt().CreateObject("C");
    child.Node().SetParent(&parent.Node(), false);
    child.Node().SetLocalPosition({1, 2, -4});
    child.Node().SetLocalEulerAngles({-35, 15, 80});
    child.Node().SetLocalScale({0.75f, -1.25f, 3});
    // Builds the matrix from the local values alone, independent of the node's own world matrix.
    // The rightmost factor applies first: scale, then rotation, then translation.
    auto trs = [](const platform::SceneNode& n) {
        return glm::translate(glm::mat4(1.0f), n.LocalPosition()) * glm::mat4_cast(n.LocalRotation()) *
               glm::scale(glm::mat4(1.0f), n.LocalScale());
    };
    // The whole matrix is compared because an uneven parent scale over a rotated child gives a
    // shear, which position, rotation and scale alone could not express.
    const glm::mat4 expected = trs(parent.Node()) * trs(child.Node());
    const glm::mat4& world = child.Node().WorldMatrix();
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(glm::all(glm::epsilonEqual(world[c], expected[c], 1e-5f))) << "column " << c;
    // Moving the parent moves the child's matrix at the next read.
    parent.Node().SetLocalPosition({0, 0, 0});
    // The index binds before the product, so the parent's matrix is applied to column 3 of the
    // child's, its translation with w = 1.
    EXPECT_TRUE(Near(child.Node().Position(), glm::vec3(trs(parent.Node()) * trs(child.Node())[3])));
}

namespace {
// Nodes are handed a reference to the watcher, so it has to be removed before it goes out of
// scope, as the test does for both of its watchers.
struct CountingWatcher : platform::SceneNode::Watcher {
    void OnNodeChanged() override { ++heard; }
    int heard = 0;
};
}  // namespace

TEST_F(Values, AnAncestorsChangeReachesWatchersBelowOnceUntilReadAndStaleMatricesAtTheirNextRead) {
    auto& a = Rt().CreateObject("A");
    auto& b = Rt().CreateObject("B");
    auto& c = Rt().CreateObject("C");
    auto& side = Rt().CreateObject("Side");
    b.Node().SetParent(&a.Node(), false);
    c.Node().SetParent(&b.Node(), false);
    side.Node().SetParent(&a.Node(), false);
    // Set before the watcher is added, so this change is not counted. A is above B and B above C,
    // with Side as a second child of A.
    c.Node().SetLocalPosition({0, 0, 1});
    CountingWatcher onC, onB;
    c.Node().AddWatcher(onC);

    // Told once per change from read to stale, however many changes follow.
    a.Node().SetLocalPosition({1, 0, 0});
    a.Node().SetLocalPosition({2, 0, 0});
    b.Node().SetLocalEulerAngles({0, 90, 0});
    EXPECT_EQ(onC.heard, 1);
    // B's turn takes C's local (0, 0, 1) to (1, 0, 0) and A adds 2 on x. The read also makes C's
    // watcher ready to be told again.
    EXPECT_TRUE(Near(c.Node().Position(), {3, 0, 0}));
    a.Node().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(onC.heard, 2);
    // Reading a node re-arms it and its ancestors, not the nodes below it.
    b.Node().AddWatcher(onB);
    // B's new watcher hears this move although B was not read since the last one, so adding a
    // watcher also arms it. C was told of that last move and has not been read since, so its count
    // stays at 2.
    a.Node().SetLocalPosition({0, 1, 0});
    EXPECT_EQ(onB.heard, 1);
    EXPECT_EQ(onC.heard, 2);
    EXPECT_TRUE(Near(c.Node().Position(), {1, 1, 0}));
    // A branch without watchers is not walked and tells nobody.
    side.Node().SetLocalPosition({5, 5, 5});
    EXPECT_EQ(onB.heard + onC.heard, 3);

    // A middle node read between two ancestor moves: the one below still
    // follows both.
    a.Node().SetLocalPosition({0, 2, 0});
    EXPECT_TRUE(Near(b.Node().Position(), {0, 2, 0}));
    // The move before told both watchers, and the read of B re-armed B alone. So this one raises
    // B's count to 3, while C, still stale, stays at 3 and yet picks up y = 4 at its next read.
    a.Node().SetLocalPosition({0, 4, 0});
    EXPECT_TRUE(Near(c.Node().Position(), {1, 4, 0}));
    EXPECT_EQ(onB.heard, 3);
    EXPECT_EQ(onC.heard, 3);

    // Moved under another parent (keeping its local pose) it is told and
    // follows its new parent; its old ancestors no longer reach it.
    auto& other = Rt().CreateObject("Other");
    other.Node().SetLocalPosition({5, 5, 5});
    b.Node().RemoveWatcher(onB);
    c.Node().SetParent(&other.Node(), false);
    EXPECT_EQ(onC.heard, 4);
    // B's turn no longer applies, so the local (0, 0, 1) is simply added to (5, 5, 5).
    EXPECT_TRUE(Near(c.Node().Position(), {5, 5, 6}));
    a.Node().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(onC.heard, 4);
    // The last read of C had re-armed B as well, so without the removal this count would have
    // risen to 4.
    EXPECT_EQ(onB.heard, 3);
    other.Node().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(onC.heard, 5);
    EXPECT_TRUE(Near(c.Node().Position(), {0, 0, 1}));
    // Setting what a node already holds changes nothing: nobody is told.
    other.Node().SetLocalPosition({0, 0, 0});
    // C was read just before, so its watcher is armed and would hear any of these three calls that
    // counted as a change.
    other.Node().SetLocalRotation(other.Node().LocalRotation());
    other.Node().SetLocalScale(other.Node().LocalScale());
    EXPECT_EQ(onC.heard, 5);

    // Unlinked, it hears nothing more.
    c.Node().RemoveWatcher(onC);
    // The watcher is still armed from the last read, so the count would reach 6 if it were still
    // linked.
    other.Node().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(onC.heard, 5);
}

TEST_F(Values, LookAtPointsForwardAtTheTargetAndTransformsRoundTrip) {
    auto& o = Rt().CreateObject("O");
    o.Node().SetPosition({1, 0, 1});
    o.Node().LookAt({1, 0, 5});
    EXPECT_TRUE(Near(o.Node().Forward(), {0, 0, 1}));
    // The target lies 4 units along +X, so forward becomes +X. The quarter turn about Y that does
    // this takes the right axis from +X to -Z.
    o.Node().LookAt({5, 0, 1});
    EXPECT_TRUE(Near(o.Node().Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(o.Node().Right(), {0, 0, -1}));
    EXPECT_TRUE(Near(o.Node().Up(), {0, 1, 0}));
    const glm::vec3 p(0.5f, 2, -3);
    EXPECT_TRUE(Near(o.Node().PointToLocal(o.Node().PointToWorld(p)), p));
    EXPECT_TRUE(Near(o.Node().DirectionToWorld({0, 0, 1}), o.Node().Forward()));
}

TEST_F(Values, SubtreeSearchesGoDepthFirstFromTheObjectItselfAndSkipInactiveBranchesUnlessAsked) {
    auto& root = Rt().CreateObject("R");
    auto& a = Rt().CreateObject("A");
    auto& b = Rt().CreateObject("B");
    auto& b1 = Rt().CreateObject("B1");
    auto& b2 = Rt().CreateObject("B2");
    a.Node().SetParent(&root.Node(), false);
    b.Node().SetParent(&root.Node(), false);
    b1.Node().SetParent(&b.Node(), false);
    // B2 hangs under the root, not under B. Depth first gives R, A, B, B1, B2, whereas a search
    // level by level would reach B2 before B1.
    b2.Node().SetParent(&root.Node(), false);
    auto& inA = a.AddComponent<Greeter>();
    auto& inB1 = b1.AddComponent<Greeter>();
    auto& inB2 = b2.AddComponent<Greeter>();
    a.SetActive(false);

    EXPECT_EQ(root.FindComponentInSubtree<Greeter>(), &inB1) << "A is inactive; B's child comes before B2";
    EXPECT_EQ(root.FindComponentInSubtree<Greeter>(true), &inA);
    EXPECT_EQ(root.FindComponentsInSubtree<Greeter>(true), (std::vector<Greeter*>{&inA, &inB1, &inB2}));
    EXPECT_EQ(root.FindComponentsInSubtree<Greeter>(), (std::vector<Greeter*>{&inB1, &inB2}));
    EXPECT_EQ(b.FindComponentInSubtree<Greeter>(), &inB1);
    auto& own = root.AddComponent<Greeter>();
    EXPECT_EQ(root.FindComponentInSubtree<Greeter>(), &own) << "the object's own components come first";
    EXPECT_EQ(a.FindComponentInSubtree<Greeter>(), nullptr) << "an inactive object is not searched by default";
    EXPECT_EQ(root.FindComponentInSubtree<IGreeter>(true), &own) << "found through an interface it implements";
}

TEST_F(Values, CallbacksRunInOrderSkipDeadTargetsAndUnsubscribeByPair) {
    platform::Callback<int> cb;
    std::vector<int> order;
    auto& a = Rt().CreateObject("A").AddComponent<Greeter>();
    auto& b = Rt().CreateObject("B").AddComponent<Greeter>();
    cb.Subscribe([&](int) { order.push_back(1); });
    cb.Subscribe(&a, &Greeter::Hear);
    cb.Subscribe(&b, &Greeter::Hear);
    cb.Subscribe([&](int) { order.push_back(2); });
    cb.Invoke(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.heard, 3);
    cb.Unsubscribe(&a, &Greeter::Hear);
    // Destroying the owning object takes the component with it; the subscription itself is left in
    // place.
    Rt().Destroy(&b.Owner());
    Frame();
    cb.Invoke(4);
    EXPECT_EQ(a.heard, 3);
    // Of four entries, one was unsubscribed and one lost its target, which leaves the two lambdas.
    EXPECT_EQ(cb.Count(), 2u);
}

TEST_F(Values, CallbackContainsAPairOnlyWhileItIsSubscribedAndItsTargetLives) {
    platform::Callback<int> cb;
    auto& a = Rt().CreateObject("A").AddComponent<Greeter>();
    EXPECT_FALSE(cb.Contains(&a, &Greeter::Hear));
    cb.Subscribe(&a, &Greeter::Hear);
    EXPECT_TRUE(cb.Contains(&a, &Greeter::Hear));
    cb.Unsubscribe(&a, &Greeter::Hear);
    EXPECT_FALSE(cb.Contains(&a, &Greeter::Hear));
    cb.Subscribe(&a, &Greeter::Hear);
    // There is no Unsubscribe here, so Contains has to look at the target's life and not just at
    // the stored pair.
    Rt().Destroy(&a.Owner());
    Frame();
    EXPECT_FALSE(cb.Contains(&a, &Greeter::Hear)) << "a destroyed target is no longer a subscriber";
}

TEST_F(Values, ACallbackThatOutlivesItsSubscribersLetsGoOfThem) {
    // A list that lives as long as the level, subscribed to by every
    // character made and never unsubscribed: it must not hold the gone.
    platform::Callback<int> cb;
    auto spawnAndLose = [&] {
        auto& g = Rt().CreateObject("Short").AddComponent<Greeter>();
        cb.Subscribe(&g, &Greeter::Hear);
        // A weak pointer does not keep the token alive. Once the object is freed, the token can
        // only survive if something else, such as the list, still holds it.
        std::weak_ptr<platform::LifeToken> token = g.Life();
        Rt().Destroy(&g.Owner());
        Frame(2);  // destroyed, then freed
        return token;
    };
    auto& stays = Rt().CreateObject("Stays").AddComponent<Greeter>();
    cb.Subscribe(&stays, &Greeter::Hear);
    const std::weak_ptr<platform::LifeToken> called = spawnAndLose();
    cb.Invoke(1);
    EXPECT_TRUE(called.expired()) << "let go after a call that skipped it";

    std::vector<std::weak_ptr<platform::LifeToken>> never;
    // No Invoke happens in this loop, so the entries can only be dropped while others are being
    // added.
    for (int i = 0; i < 64; ++i) never.push_back(spawnAndLose());
    const auto held = std::count_if(never.begin(), never.end(), [](const auto& t) { return !t.expired(); });
    // The bound leaves room for one leftover, such as the last one made, since no further
    // Subscribe follows it.
    EXPECT_LE(held, 1) << "let go as the list fills, even if never called";
    cb.Invoke(2);
    // The living subscriber heard 1 and then 2, and lost no call to the clearing around it.
    EXPECT_EQ(stays.heard, 3);
    EXPECT_EQ(cb.Count(), 1u);
}

TEST_F(Values, ACallbackSubscriberMayClearAndRefillTheListDuringItsOwnCall) {
    platform::Callback<int> cb;
    std::vector<std::string> heard;
    const std::string name(64, 'x');  // a capture too big to sit inside the function object
    // The string is captured by value and read after Clear has emptied the list. The function
    // object therefore has to stay alive until its own call returns, even though its entry is gone
    // and 32 new ones have been added.
    cb.Subscribe([&, name](int v) {
        cb.Clear();
        for (int i = 0; i < 32; ++i) cb.Subscribe([&](int) { heard.push_back("late"); });
        heard.push_back(name.substr(0, 1) + std::to_string(v));
    });
    cb.Invoke(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"x1"})) << "the caller finishes; the new ones wait for the next call";
    cb.Invoke(2);
    // One entry from the first call plus 32 from the second; the original subscriber was cleared
    // and does not run again.
    EXPECT_EQ(heard.size(), 33u);
}

namespace {
// A member subscriber that grows the list it is called from (so the entries
// move) and takes itself out, with two arguments and one by reference.
struct Tally {
    platform::Callback<int, const std::string&>* cb = nullptr;
    std::vector<std::string> heard;
    int refills = 0;
    void Hear(int v, const std::string& s) {
        heard.push_back(s + std::to_string(v));
        // The decrement happens after the test: with refills at 1 the first call enters and leaves
        // 0 behind, so a later call would not refill. The shared Tally starts at 0 and so never
        // touches its null cb.
        if (refills-- > 0) {
            // Adds the same pair 40 times, and duplicates are kept as separate entries.
            for (int i = 0; i < 40; ++i) cb->Subscribe(this, &Tally::Late);
            cb->Unsubscribe(this, &Tally::Hear);
        }
    }
    void Late(int, const std::string&) { heard.push_back("late"); }
};
}  // namespace

TEST_F(Values, MemberSubscribersGetTheirArgumentsWhileTheListMovesAndSharedOnesOnlyWhileOwned) {
    platform::Callback<int, const std::string&> cb;
    auto& g = Rt().CreateObject("G").AddComponent<Greeter>();
    platform::Callback<int> plain;
    plain.Subscribe(&g, &Greeter::Hear);

    Tally tally;
    tally.cb = &cb;
    tally.refills = 1;
    cb.Subscribe(&tally, &Tally::Hear);
    auto shared = std::make_shared<Tally>();
    // The list does not share ownership: once the test resets its pointer, the target is gone.
    cb.Subscribe(shared, &Tally::Hear);
    const std::string word = "w";
    cb.Invoke(1, word);
    EXPECT_EQ(tally.heard, (std::vector<std::string>{"w1"})) << "the 40 added during the call wait for the next one";
    EXPECT_EQ(shared->heard, (std::vector<std::string>{"w1"}));
    EXPECT_FALSE(cb.Contains(&tally, &Tally::Hear));
    EXPECT_TRUE(cb.Contains(shared.get(), &Tally::Hear));

    std::weak_ptr<Tally> gone = shared;
    shared.reset();
    EXPECT_TRUE(gone.expired());
    // After the first call the list held 40 Late entries and the shared one; Hear had removed
    // itself.
    EXPECT_EQ(cb.Count(), 40u) << "a shared target whose owners let go is no subscriber";
    cb.Invoke(2, word);
    // One entry from the first call and 40 from the second.
    EXPECT_EQ(tally.heard.size(), 41u);
    cb.Unsubscribe(&tally, &Tally::Late);
    EXPECT_EQ(cb.Count(), 39u) << "unsubscribing a pair removes one entry of it";

    plain.Invoke(5);
    EXPECT_EQ(g.heard, 5);
    Rt().Destroy(&g.Owner());
    Frame();
    plain.Invoke(5);
    EXPECT_EQ(plain.Count(), 0u);
}

TEST(Random, RangesHonourTheirBoundsAndASeedRepeats) {
    // The two generators run in step, so each draw from one has to be matched by the same kind of
    // draw from the other, even where the result is not compared.
    platform::Random r(42), again(42);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        // The integer range excludes its upper bound, so 6 is the largest value of Range(3, 7).
        // Over 2000 draws from four values, missing either end is practically impossible.
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        EXPECT_EQ(v, again.Range(3, 7));
        const float f = r.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        again.Range(-1.0f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty or reversed integer range gives its first bound instead of failing.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RecordJson, WritesCompactTextAndOverwritesOnlyTheFieldsGiven) {
    SaveRecord rec;
    rec.idLevel = 3;
    rec.names = {"a", "b"};
    rec.inner.v = 1.5f;
    EXPECT_EQ(platform::RecordJson::ToText(rec), R"({"idLevel":3,"inner":{"v":1.5},"names":["a","b"]})");
    // Keys absent from the text leave their fields alone, so names still holds two entries.
    platform::RecordJson::Overwrite(R"({"idLevel": 9})", rec);
    EXPECT_EQ(rec.idLevel, 9);
    EXPECT_EQ(rec.names.size(), 2u);
    EXPECT_THROW(platform::RecordJson::Overwrite(R"({"idLevel": "x"})", rec), platform::DataFileError);
    EXPECT_THROW(platform::RecordJson::Overwrite(R"({"idLevel": )", rec), platform::DataFileError);
    EXPECT_EQ(platform::TypeRegistry::NameOf<SaveRecord>(), "Test.SaveRecord+Data");
}

TEST(Pointer, PressAndReleaseInOneFrameAreBothReported) {
    platform::Pointer p;
    platform::ScriptedPointer s;
    s.Press(1, {10, 20});
    s.Release(1, {10, 20});
    s.Press(2, {30, 40});
    // Feed passes on the events scripted for that frame number and has to come before BeginFrame,
    // which turns them into this frame's state.
    s.Feed(1, p);
    p.BeginFrame();
    EXPECT_TRUE(p.PressedThisFrame());
    EXPECT_TRUE(p.ReleasedThisFrame());
    EXPECT_FALSE(p.Held());
    s.Feed(2, p);
    p.BeginFrame();
    EXPECT_TRUE(p.PressedThisFrame());
    EXPECT_TRUE(p.Held());
    EXPECT_EQ(p.Position(), glm::vec2(30, 40));
    // Nothing is fed for this frame: the press is no longer new, but the pointer stays held
    // because no release came.
    p.BeginFrame();
    EXPECT_FALSE(p.PressedThisFrame());
    EXPECT_TRUE(p.Held());
}

TEST(Pointer, AScriptWithABadEventNamesItsPath) {
    try {
        platform::ScriptedPointer::FromJsonText(R"({"events": [{"frame": 1, "action": "tap"}]})", "p.json");
        FAIL();
    } catch (const platform::DataFileError& e) {
        EXPECT_EQ(e.JsonPath(), "/events/0/action");
    }
}

TEST_F(Values, TimeScaleZeroStopsGameTimeAndPhysicsSteps) {
    struct Stepper : platform::Behaviour {
        int steps = 0;
        void OnPhysicsStep() override { ++steps; }
    };
    auto& s = Rt().CreateObject("S").AddComponent<Stepper>();
    Frame(60);  // 1 s: 50 steps of 0.02 s (the first frame only starts it)
    EXPECT_NEAR(s.steps, 49, 1);
    EXPECT_NEAR(Rt().GetTime().GameTime(), 1.0, 1e-6);
    Rt().GetTime().SetTimeScale(0.0f);
    // The number of steps so far may be off by one, so the stopped second is compared with this
    // exact count.
    const int before = s.steps;
    Frame(60);
    EXPECT_EQ(s.steps, before);
    EXPECT_NEAR(Rt().GetTime().GameTime(), 1.0, 1e-6);
    // Real time and the frame count go on while game time stands still: 120 frames at 1/60 s are 2
    // s.
    EXPECT_NEAR(Rt().GetTime().RealTime(), 2.0, 1e-6);
    EXPECT_EQ(Rt().GetTime().FrameCount(), 120u);
}

TEST_F(Values, TheDataDirectoryIsCreatedAndHasNoTrailingSeparator) {
    EXPECT_TRUE(std::filesystem::is_directory(Rt().PersistentDataPath()));
    EXPECT_NE(Rt().PersistentDataPath().back(), '/');
}
