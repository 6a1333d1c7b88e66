#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipTime.h"
#include "platform/animation/StateScript.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// One log for the whole process, because scripts are created by the controller and have no link
// back to the test. It outlives a single test, so SetUp has to empty it.
std::vector<std::string>& StateLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes "<label>.enter/exit" and checks the ids it is given.
class StateLogScript : public StateScript {
public:
    static void Describe(TypeBuilder<StateLogScript>& t) { t.Field("label", &StateLogScript::label); }
    std::string label;
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override { Note("enter", s); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s) override { Note("exit", s); }

private:
    // The label is the state's name with a small first letter: "idle" becomes "Idle" and is
    // compared with the ids of "Idle" and "Base Layer.Idle". A mismatch adds a suffix to the
    // entry, so tests comparing log entries also fail on wrong ids.
    void Note(const char* what, const AnimatorStateInfo& s) {
        std::string name = label;
        name[0] = static_cast<char>(std::toupper(name[0]));
        const bool idsRight = s.shortNameId == AnimatorNameToId(name) &&
                              s.fullPathId == AnimatorNameToId("Base Layer." + name) && s.IsName(name) &&
                              s.IsName("Base Layer." + name);
        StateLog().push_back(label + "." + what + (idsRight ? "" : " (wrong ids)"));
    }
};

// Receives the clip events by name: a method that Describe does not list cannot be found by an
// event. Two separate counters keep the attack's event apart from the one Idle fires on each pass.
class HitCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<HitCounter>& t) {
        t.Method("OnHit", &HitCounter::OnHit).Method("OnStep", &HitCounter::OnStep);
    }
    void OnHit() { ++hits; }
    void OnStep() { ++steps; }
    int hits = 0;
    int steps = 0;
};

// The child must be called Body, since the clips address the node they move by that name.
const char* kModel = R"({"name": "Model", "components": [
      {"type": "Platform.Animator", "controller": {"asset": "animation/Character"}}, {"type": "Test.HitCounter"}],
    "children": [{"name": "Body"}]})";

class AnimatorTest : public animtest::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        StateLog().clear();
        Load(kModel);
    }
    Animator& Anim() { return *Obj("Model").FindComponent<Animator>(); }
    HitCounter& Hits() { return *Obj("Model").FindComponent<HitCounter>(); }
    SceneNode& Body() { return *Obj("Model").Node().Find("Body"); }
    bool In(const char* state) { return Anim().CurrentState().IsName(state); }
    // A controller of one state playing a looping 0.6 s clip "Run" of the
    // given tracks (a JSON array), read as the file `file`.
    std::unique_ptr<AnimationController> RunController(const char* file, const char* tracks) {
        auto controller = std::make_unique<AnimationController>();
        LoadContext ctx(rt, file);
        nlohmann::json j = nlohmann::json::parse(R"({"parameters": [], "defaultState": "Run",
            "states": [{"name": "Run", "clip": "Run"}],
            "clips": [{"name": "Run", "length": 0.6, "loop": true}]})");
        j["clips"][0]["tracks"] = nlohmann::json::parse(tracks);
        controller->ReadJson(j, ctx);
        return controller;
    }
};

}  // namespace

PLATFORM_REGISTER_STATE_SCRIPT(StateLogScript, "Test.StateLog")
PLATFORM_REGISTER_COMPONENT(HitCounter, "Test.HitCounter")

TEST_F(AnimatorTest, NameIdsAreStableAndDistinguishShortFromFullNames) {
    // The static member and the free function must agree, as tests and game code may mix both to
    // address the same parameter or state.
    EXPECT_EQ(Animator::NameToId("Idle"), AnimatorNameToId("Idle"));
    EXPECT_EQ(AnimatorNameToId("Idle"), static_cast<int32_t>(0x45aa17b3));  // never changes between runs
    EXPECT_NE(AnimatorNameToId("Idle"), AnimatorNameToId("Base Layer.Idle"));
    // Ids are case-sensitive.
    EXPECT_NE(AnimatorNameToId("Run"), AnimatorNameToId("run"));
}

TEST_F(AnimatorTest, ATriggerMovesIdleToAttackOnceAndIsConsumed) {
    Frames(1);
    ASSERT_TRUE(In("Idle"));
    Anim().SetTrigger("Attack");
    Frames(1);
    EXPECT_TRUE(In("Attack"));
    // Attack was entered at time 0 in the frame before, so 4 * 0.25 s reaches its end exactly.
    Frames(4);  // the one-second attack ends and returns to Idle
    EXPECT_TRUE(In("Idle"));
    // Two seconds would be enough for a second attack to start and finish, so the state alone
    // proves little here; the log below shows that none ran in between.
    Frames(8);  // the trigger was used up: no second attack
    EXPECT_TRUE(In("Idle"));
    // A change without a cross-fade writes the old state's exit before the new state's enter. With
    // a cross-fade the order is reversed, as the Victory test shows.
    EXPECT_EQ(StateLog(), (std::vector<std::string>{"idle.enter", "idle.exit", "attack.enter", "attack.exit",
                                                    "idle.enter"}));
}

TEST_F(AnimatorTest, AnEventFiresOnceAtItsTimeEvenWhenAFrameJumpsOverIt) {
    Frames(1);
    Anim().SetTrigger("Attack");
    Frames(1);  // enters Attack at time 0
    ASSERT_TRUE(In("Attack"));
    // Update is called directly for steps finer than a frame: the play head goes to 0.375, just
    // short of the event.
    Anim().Update(0.375f);
    EXPECT_EQ(Hits().hits, 0);
    Anim().Update(0.125f);  // passes 0.4
    EXPECT_EQ(Hits().hits, 1);
    // The head moves from 0.5 to 0.75, beyond the event, which must not fire again.
    Anim().Update(0.25f);
    EXPECT_EQ(Hits().hits, 1);

    Anim().SetTrigger("Attack");
    Anim().Update(0.25f);  // any-state into Attack again from Idle (or straight away)
    while (!In("Attack")) Anim().Update(0.25f);
    // Start, event and end of the clip all fall into this one step. The event still fires, and
    // just once, so the total goes from 1 to 2.
    Anim().Update(5.0f);  // one huge frame over the whole clip
    EXPECT_EQ(Hits().hits, 2);
}

TEST_F(AnimatorTest, ALoopingClipFiresItsEventOncePerPass) {
    Frames(1);  // Idle entered; play head at 0.25 after the first step
    // Only the difference is checked, so the event reached by the first step itself does not
    // matter.
    const int before = Hits().steps;
    // The head goes from 0.25 to 2.75. An event belongs to the step that reaches it, so the one at
    // 0.25 is not repeated by the step that starts there.
    Anim().Update(2.5f);  // passes 1.25 and 2.25: two more passes over 0.25
    EXPECT_EQ(Hits().steps - before, 2);
}

TEST_F(AnimatorTest, ABoolMovesIdleToRunAndBack) {
    Frames(1);
    // Unlike a trigger, a bool keeps its value after the transition it caused, which is why
    // GetBool still reads true below.
    Anim().SetBool("Run", true);
    Frames(1);
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(Anim().GetBool("Run"));
    // Setting by id must reach the same parameter as setting by name.
    Anim().SetBool(Animator::NameToId("Run"), false);
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(Anim().CurrentState().IsName("Base Layer.Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateAndCrossFade) {
    Frames(1);
    Anim().SetBool("Run", true);
    Frames(1);
    ASSERT_TRUE(In("Run"));
    Anim().SetTrigger("Victory");
    Frames(1);
    // Half a second of cross-fade: Run stays current meanwhile.
    EXPECT_TRUE(Anim().IsInTransition());
    EXPECT_TRUE(Anim().NextState().IsName("Victory"));
    EXPECT_EQ(StateLog().back(), "victory.enter");
    Frames(1);  // halfway: scale between 1 and 2
    EXPECT_NEAR(Body().LocalScale().x, 1.5f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(Anim().IsInTransition());
    EXPECT_TRUE(In("Victory"));
    EXPECT_EQ(StateLog().back(), "run.exit");
    EXPECT_NEAR(Body().LocalScale().x, 2.0f, 1e-4f);

    // An any-state transition never leaves the state it leads to.
    const size_t entered = StateLog().size();
    Anim().SetTrigger("Victory");
    Frames(2);
    EXPECT_TRUE(In("Victory"));
    EXPECT_FALSE(Anim().IsInTransition());
    EXPECT_EQ(StateLog().size(), entered);
}

TEST_F(AnimatorTest, IntConditionsAndStatesWithoutClips) {
    Frames(1);
    struct Case {
        int level;
        bool dances;
    };
    // The matching value comes last: 2 and 5 must leave the animator in Idle so that 3 can still
    // start from there, and the length check after the loop needs Dance to be current.
    for (const Case c : {Case{2, false}, Case{5, false}, Case{3, true}}) {
        Anim().SetInteger("Level", c.level);
        Frames(1);
        EXPECT_EQ(In("Dance"), c.dances) << c.level;
    }
    // A state without a clip reports length 0, so a caller must not divide by it unchecked.
    EXPECT_EQ(Anim().CurrentState().length, 0.0f);
}

TEST_F(AnimatorTest, ClipsDriveNamedChildNodesAndTheSpeedParameterScalesThem) {
    Frames(1);  // Idle at 0.25 s: halfway up to 0.2
    EXPECT_NEAR(Body().LocalPosition().y, 0.1f, 1e-5f);
    // Idle's clip is one second long, so seconds and normalized time are the same number here.
    EXPECT_NEAR(Anim().CurrentState().normalizedTime, 0.25f, 1e-6f);
    Anim().SetFloat("ScaleFactor", 2.0f);
    Frames(1);  // 0.25 s at double speed: 0.75 s into the clip
    // The height rises to 0.2 at half a second and falls again, so 0.25 s and 0.75 s both give
    // 0.1. Only the normalized time below tells them apart and shows that the double speed worked.
    EXPECT_NEAR(Body().LocalPosition().y, 0.1f, 1e-5f);
    EXPECT_NEAR(Anim().CurrentState().normalizedTime, 0.75f, 1e-6f);
    Anim().SetBool("Run", true);
    // Run follows ScaleFactor too. Left at 2, the last frame would play 0.5 s, the whole Run clip,
    // and not stop at the quarter turn.
    Anim().SetFloat("ScaleFactor", 1.0f);
    Frames(1);  // Run entered this frame at 0
    Frames(1);  // 0.25 s: a quarter turn about y
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(Body().LocalRotation()).y), 90.0f, 1e-3f);
}

// SetController starts afresh: parameters return to their defaults at once and the default state
// is entered again, even for the same asset name. ReplaceController, tested further down, is the
// one that carries state and values over.
TEST_F(AnimatorTest, ChangingTheControllerRestartsAndDetachingStopsCommands) {
    Frames(2);
    Anim().SetBool("Run", true);
    Frames(1);
    ASSERT_TRUE(In("Run"));
    auto& controller = rt->Assets().Load<AnimationController>("animation/Character");
    Anim().SetController(&controller);
    EXPECT_FALSE(Anim().GetBool("Run"));  // defaults again
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    // With no controller the animator gives the nodes back their base pose. Body was loaded
    // without a position, hence zero.
    Anim().SetController(nullptr);
    Anim().SetTrigger("Attack");  // nothing to set: ignored
    Frames(2);
    EXPECT_EQ(Body().LocalPosition(), glm::vec3(0.0f));  // pose handed back
}

// The reported path is a JSON pointer with indices from zero: the first condition of the first
// transition.
TEST_F(AnimatorTest, ABadControllerFileNamesThePathOfTheFault) {
    try {
        rt->Assets().Load("animation/BadTransition");
        // FAIL leaves the test at once, so a file that loads without an error cannot pass.
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_EQ(e.JsonPath(), "/transitions/0/conditions/0/mode");
        EXPECT_NE(e.Problem().find("does not apply"), std::string::npos);
    }
}

TEST_F(AnimatorTest, ADisabledAnimatorDoesNotAdvance) {
    Frames(1);
    Anim().SetEnabled(false);
    // Compared exactly and not with a tolerance, because a disabled animator must leave the value
    // untouched.
    const float t = Anim().CurrentState().normalizedTime;
    Frames(3);
    EXPECT_EQ(Anim().CurrentState().normalizedTime, t);
}

TEST_F(AnimatorTest, AnAnimatorSwitchedOffAndOnAgainKeepsAdvancingAndLeavesCleanly) {
    // The only (so also the last) animator of the system leaves and comes back.
    Frames(1);
    // Disabling takes the animator out of the system's list and enabling puts it back. With a
    // single entry, the one removed is both first and last, the edge case for removal from a list.
    Anim().SetEnabled(false);
    Anim().SetEnabled(true);
    // Read after switching back on, so the test asks only for progress from here and not whether
    // the switch moved the play head.
    const float t = Anim().CurrentState().normalizedTime;
    Frames(2);
    EXPECT_GT(Anim().CurrentState().normalizedTime, t);
    // Exactly one: neither lost nor entered twice.
    EXPECT_EQ(rt->GetSubsystem<AnimationSystem>().AnimatorCount(), 1u);
    rt->Destroy(Obj("Model"));
    // Destroy takes effect at the end of a frame, so the count can drop only after one has run.
    Frames(1);
    EXPECT_EQ(rt->GetSubsystem<AnimationSystem>().AnimatorCount(), 0u);
}

TEST_F(AnimatorTest, TheShippedCharacterControllerLoadsWithItsStatesAndAttackEvent) {
    // After this the fixture's rt and the helpers built on it must not be used; the rest of the
    // test works on the new runtime alone.
    env.reset();  // one runtime at a time
    testsupport::TestRuntime shipped(HUBRUSH_SOURCE_ASSETS);
    auto& c = shipped.Get().Assets().Load<AnimationController>("animation/Character");
    // FindState gives an index, negative when the name is unknown.
    for (const char* state : {"Idle", "Run", "Attack", "Victory"}) EXPECT_GE(c.FindState(state), 0) << state;
    // Parameters are looked up by id, unlike states, which are looked up by name here.
    for (const char* param : {"ScaleFactor", "Run", "Victory", "Attack"})
        EXPECT_GE(c.FindParameter(AnimatorNameToId(param)), 0) << param;
    // The state holds an index into the controller's clip list, not the clip itself, hence two
    // lookups. The indices are signed and need the casts.
    const auto& attack = c.Clips()[static_cast<size_t>(c.States()[static_cast<size_t>(c.FindState("Attack"))].clip)];
    // Fatal on failure, since the next line reads the first element.
    ASSERT_EQ(attack.events.size(), 1u);
    EXPECT_EQ(attack.events[0].method, "OnAttack");
}

// ---- model swaps -------------------------------------------------------

TEST_F(AnimatorTest, ReplacingTheControllerOfARunningAnimatorKeepsItRunning) {
    Frames(1);
    Anim().SetBool("Run", true);
    Anim().SetFloat("ScaleFactor", 2.0f);
    Frames(1);  // Run entered
    // 0.0625 s * 2 = 0.125 s, and 0.125 / 0.5 gives the normalized time of 0.25 expected after the
    // swap.
    Anim().Update(0.0625f);  // 0.125 s into the half-second clip at double speed
    ASSERT_TRUE(In("Run"));
    // Emptied here so that the log holds only what the swap itself writes.
    StateLog().clear();
    auto& large = rt->Assets().Load<AnimationController>("animation/CharacterLarge");
    // State, normalized time and parameters are carried over by name to the new controller, and
    // the pose is applied inside the call, before any update.
    Anim().ReplaceController(&large);
    EXPECT_EQ(Anim().Controller(), &large);
    EXPECT_TRUE(In("Run"));
    EXPECT_NEAR(Anim().CurrentState().normalizedTime, 0.25f, 1e-6f);
    EXPECT_TRUE(Anim().GetBool("Run"));
    EXPECT_EQ(Anim().GetFloat("ScaleFactor"), 2.0f);
    EXPECT_EQ(Anim().GetFloat("Stride"), 0.5f);  // only in the new one: its default
    // The state goes on, but its scripts belong to the controller: the old one's is told of the
    // exit and then the new one's of the enter.
    EXPECT_EQ(StateLog(), (std::vector<std::string>{"run.exit", "run.enter"}));
    EXPECT_NEAR(Body().LocalScale().x, 4.0f, 1e-5f);  // the new clip's pose at once
    Frames(4);
    EXPECT_TRUE(In("Run"));
    // The later frames add nothing, so the swap entered Run only once.
    EXPECT_EQ(StateLog().size(), 2u);
}

TEST_F(AnimatorTest, AReplacedControllerWithoutTheStateStartsInItsDefault) {
    Frames(1);
    Anim().SetInteger("Level", 3);
    Frames(1);
    ASSERT_TRUE(In("Dance"));
    Anim().ReplaceController(&rt->Assets().Load<AnimationController>("animation/CharacterLarge"));
    // The large controller has a Dance state too; take one that has not.
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt, "Small.json");
    controller->ReadJson(nlohmann::json::parse(R"({"parameters": [{"name": "Level", "kind": "int"}],
        "defaultState": "Stand", "states": [{"name": "Stand"}]})"),
                         ctx);
    // Adopt takes the ownership, and the animator is given a plain pointer. Use the returned
    // reference from here on: the local unique_ptr is empty after the move.
    auto& small = static_cast<AnimationController&>(rt->Assets().Adopt("Small", std::move(controller)));
    Anim().ReplaceController(&small);
    Frames(1);
    EXPECT_TRUE(In("Stand"));
    // The value has passed through two swaps. It survives although the state did not, because
    // parameters are matched on their own.
    EXPECT_EQ(Anim().GetInteger("Level"), 3);
}

TEST_F(AnimatorTest, RebindingAfterTheModelWasReplacedMovesTheNewNodesAndKeepsTheState) {
    Frames(1);
    Anim().SetBool("Run", true);
    Frames(2);  // Run, 0.25 s in: a quarter turn
    ASSERT_TRUE(In("Run"));
    // Held by reference, because Body() searches by name and finds the new node once the old one
    // is renamed.
    SceneObject& old = Body().Owner();
    old.SetName("OldBody");  // hidden, kept for later: it gets its pose back
    SceneObject& fresh = rt->CreateObject("Body", &Obj("Model"));
    // Rebind first restores the base pose of the nodes bound so far, then looks the track paths up
    // again. Without it the animator would go on turning the renamed node.
    Anim().Rebind();
    EXPECT_EQ(old.Node().LocalRotation(), glm::quat(1, 0, 0, 0));
    Anim().Update(0.125f);  // 0.375 s: half way back from the quarter turn
    EXPECT_TRUE(In("Run"));
    EXPECT_TRUE(Anim().GetBool("Run"));
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(fresh.Node().LocalRotation()).y), 45.0f, 1e-3f);
    // The old node stays still during the update, so its binding is gone and not merely joined by
    // a second one.
    EXPECT_EQ(old.Node().LocalRotation(), glm::quat(1, 0, 0, 0));
}

// Hiding the whole object differs from disabling the component: on showing it again, parameters
// are back at their defaults before any frame has run.
TEST_F(AnimatorTest, AModelShownAgainStartsOverInItsDefaultState) {
    Frames(1);
    Anim().SetBool("Run", true);
    Frames(2);
    ASSERT_TRUE(In("Run"));
    Obj("Model").SetActive(false);
    Frames(2);
    // Emptied after hiding, so that anything logged up to then does not count; only the fresh
    // start may appear.
    StateLog().clear();
    Obj("Model").SetActive(true);
    EXPECT_EQ(rt->GetSubsystem<AnimationSystem>().AnimatorCount(), 1u);
    EXPECT_FALSE(Anim().GetBool("Run"));
    Frames(1);
    EXPECT_TRUE(In("Idle"));
    EXPECT_EQ(StateLog(), (std::vector<std::string>{"idle.enter"}));
}

// ---- event receivers and warnings --------------------------------------

namespace {
// Loads an empty scene at once from an animation event: the animator that
// fires it is freed inside the call.
class SceneSwitcher : public Behaviour {
public:
    static void Describe(TypeBuilder<SceneSwitcher>& t) { t.Method("OnHit", &SceneSwitcher::OnHit); }
    void OnHit() { GetRuntime().LoadSceneFromJson("Empty", R"({"objects": []})"); }
};
}  // namespace
PLATFORM_REGISTER_COMPONENT(SceneSwitcher, "Test.SceneSwitcher")

TEST_F(AnimatorTest, ReceiversFollowComponentsAddedRemovedAndDisabled) {
    Load(R"({"name": "Bare", "components": [{"type": "Platform.Animator", "controller": {"asset": "animation/Character"}}],
             "children": [{"name": "Body"}]}, {"name": "Other", "components": [{"type": "Test.HitCounter"}]})");
    SceneObject& bare = Obj("Bare");
    Animator& a = *bare.FindComponent<Animator>();
    // The play head is followed through the test: 0.5 here, then 1.5, 2.5, 2.75 after the single
    // frame, 3.75 and 4.75. Each one-second update passes the event's time exactly once.
    a.Update(0.5f);  // OnStep at 0.25: nobody receives it yet
    HitCounter& first = bare.AddComponent<HitCounter>();
    a.Update(1.0f);
    EXPECT_EQ(first.steps, 1);
    // A disabled component is skipped, though it stays on the object.
    first.SetEnabled(false);
    a.Update(1.0f);
    EXPECT_EQ(first.steps, 1);
    rt->Destroy(first);
    Frames(1);  // removed at the end of the frame
    // A component added after the first was removed must be found as well, so a lookup kept from
    // before would fail here.
    HitCounter& second = bare.AddComponent<HitCounter>();
    a.Update(1.0f);
    EXPECT_EQ(second.steps, 1);
    // The given object receives the events in place of the animator's own, not in addition to it.
    a.SetEventReceiver(&Obj("Other"));
    a.Update(1.0f);
    EXPECT_EQ(second.steps, 1);
    EXPECT_EQ(Obj("Other").FindComponent<HitCounter>()->steps, 1);
}

// Both animators share one controller, so what A has reported is not reported again for B.
TEST_F(AnimatorTest, AMissingReceiverOrParameterIsWarnedOncePerControllerAndName) {
    Load(R"({"name": "A", "components": [{"type": "Platform.Animator", "controller": {"asset": "animation/Character"}}]},
            {"name": "B", "components": [{"type": "Platform.Animator", "controller": {"asset": "animation/Character"}}]})");
    std::vector<std::string> warnings;
    rt->GetLog().Subscribe([&](const LogMessage& m) {
        if (m.level == LogLevel::Warning && m.text.find("does not have") == std::string::npos) warnings.push_back(m.text);
    });
    // 8 rounds * 2 animators * 3 faults are 48 occasions to warn, of which three may show.
    for (int i = 0; i < 8; ++i) {
        for (const char* name : {"A", "B"}) {
            Animator& a = *Obj(name).FindComponent<Animator>();
            a.SetBool("Nope", true);
            // A parameter of another kind counts as missing, so the message speaks of a float
            // parameter although Run exists.
            a.SetFloat("Run", 1.0f);  // Run is a bool
            a.Update(1.0f);           // one OnStep per pass, received by nobody
        }
    }
    ASSERT_EQ(warnings.size(), 3u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("no bool parameter"), std::string::npos);
    EXPECT_NE(warnings[1].find("no float parameter"), std::string::npos);
    // A is updated before B in the first round, so the single message names A.
    EXPECT_NE(warnings[2].find("'OnStep' of clip 'Idle' has no receiver on 'A'"), std::string::npos);
}

TEST_F(AnimatorTest, AnEventThatFreesItsAnimatorEndsTheUpdateSafely) {
    Load(R"({"name": "Switch", "components": [{"type": "Platform.Animator", "controller": {"asset": "animation/Character"}},
             {"type": "Test.SceneSwitcher"}], "children": [{"name": "Body"}]})");
    // This reference ends with the scene: it must not be used after the two frames that reach the
    // event.
    Animator& a = *Obj("Switch").FindComponent<Animator>();
    Frames(1);
    a.SetTrigger("Attack");
    Frames(1);
    ASSERT_TRUE(a.CurrentState().IsName("Attack"));
    Frames(2);  // OnHit at 0.4 s loads another scene inside the animation update
    EXPECT_EQ(rt->ActiveScene()->Roots().size(), 0u);
    // One more frame shows that the system no longer steps the freed animator.
    Frames(1);
}

TEST_F(AnimatorTest, EachClipMovesOnlyItsOwnNodesAndACrossFadeBlendsTheBasePoseOfTheOthers) {
    // Lift moves A (whose base sits at x = 2), Grow scales B and turns A;
    // what a clip does not move keeps its base pose and fades from or to it.
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt, "TwoNodes.json");
    controller->ReadJson(nlohmann::json::parse(R"({"parameters": [{"name": "G", "kind": "bool"}],
        "defaultState": "Lift", "states": [{"name": "Lift", "clip": "Lift"}, {"name": "Grow", "clip": "Grow"}],
        "transitions": [{"from": "Lift", "to": "Grow", "duration": 0.5, "conditions": [{"parameter": "G", "mode": "true"}]}],
        "clips": [
          {"name": "Lift", "length": 1, "loop": true,
           "tracks": [{"path": "A", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]},
          {"name": "Grow", "length": 1, "loop": true,
           "tracks": [{"path": "B", "property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]},
                      {"path": "A", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}]})"),
                         ctx);
    rt->Assets().Adopt("TwoNodes", std::move(controller));
    Load(R"({"name": "Two", "components": [{"type": "Platform.Animator", "controller": {"asset": "TwoNodes"}}],
        "children": [{"name": "A", "position": [2, 0, 0]}, {"name": "B"}]})");
    Animator& anim = *Obj("Two").FindComponent<Animator>();
    SceneNode& a = *Obj("Two").Node().Find("A");
    SceneNode& b = *Obj("Two").Node().Find("B");
    auto near = [](const glm::vec3& x, const glm::vec3& y) { return glm::length(x - y) < 1e-5f; };
    auto turn = [&] { return glm::degrees(glm::eulerAngles(a.LocalRotation())).y; };

    Frames(1);  // Lift at 0.25 s
    EXPECT_TRUE(near(a.LocalPosition(), {0, 0.25f, 0}));
    EXPECT_NEAR(turn(), 0.0f, 1e-3f) << "A's turn, which only Grow moves, at its base";
    EXPECT_TRUE(near(b.LocalScale(), {1, 1, 1}));
    anim.SetBool("G", true);
    Frames(1);  // Lift at 0.5 s; the fade into Grow begins with weight 0
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_TRUE(near(a.LocalPosition(), {0, 0.5f, 0}));
    Frames(1);  // half way: Lift at 0.75 s against Grow at 0.25 s
    EXPECT_TRUE(near(a.LocalPosition(), {1, 0.375f, 0})) << "A fades toward its base pose";
    EXPECT_TRUE(near(b.LocalScale(), glm::vec3(1.25f))) << "B fades from its base scale";
    Frames(1);  // Grow alone at 0.5 s
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_TRUE(near(a.LocalPosition(), {2, 0, 0}));
    EXPECT_NEAR(turn(), 45.0f, 1e-3f);
    EXPECT_TRUE(near(b.LocalScale(), glm::vec3(2.0f)));
}

// A track whose keys all hold one value (a lean held through a run) poses
// exactly that value at every time, where blending the key with itself
// would come out a bit off; a track that moves is still sampled.
TEST_F(AnimatorTest, AHeldTrackPosesExactlyItsValueAndAMovingOneIsStillSampled) {
    auto controller = RunController("Held.json", R"([
          {"path": "Body", "property": "rotation", "keys": [[0, 8, 0, 0], [0.6, 8, 0, 0]]},
          {"path": "Body", "property": "position", "keys": [[0, 0, 0.3, 0], [0.6, 0, 0.3, 0]]},
          {"path": "Leg", "property": "rotation", "keys": [[0, 35, 0, 0], [0.3, -35, 0, 0], [0.6, 35, 0, 0]]}])");
    ASSERT_TRUE(controller->Clips()[0].tracks[0].constant);
    ASSERT_FALSE(controller->Clips()[0].tracks[2].constant);
    rt->Assets().Adopt("Held", std::move(controller));
    Load(R"({"name": "Runner", "components": [{"type": "Platform.Animator", "controller": {"asset": "Held"}}],
        "children": [{"name": "Body"}, {"name": "Leg"}]})");
    SceneNode& body = *Obj("Runner").Node().Find("Body");
    SceneNode& leg = *Obj("Runner").Node().Find("Leg");
    const glm::quat lean(glm::radians(glm::vec3(8, 0, 0)));
    std::vector<glm::quat> legs;
    for (int f = 0; f < 40; ++f) {
        rt->Step(0.0137f);
        ASSERT_EQ(body.LocalRotation(), lean) << "frame " << f;
        ASSERT_EQ(body.LocalPosition(), glm::vec3(0, 0.3f, 0)) << "frame " << f;
        legs.push_back(leg.LocalRotation());
    }
    EXPECT_NE(legs.front(), legs[10]) << "the leg swings";
}

// Tracks keyed at the same times share the search for their keys; one
// keyed otherwise between them must not be posed from the other keys, nor
// those after it from its own.
TEST_F(AnimatorTest, TracksKeyedAtTheSameTimesArePosedFromTheirOwnKeysWhateverLiesBetween) {
    auto controller = RunController("Shared.json", R"([
          {"path": "A", "property": "position", "keys": [[0, 0, 0, 0], [0.3, 1, 0, 0], [0.6, 0, 0, 0]]},
          {"path": "B", "property": "position", "keys": [[0, 0, 0, 0], [0.1, 0, 2, 0], [0.6, 0, 0, 0]]},
          {"path": "C", "property": "position", "keys": [[0, 0, 0, 3], [0.3, 0, 0, -3], [0.6, 0, 0, 3]]},
          {"path": "D", "property": "position", "keys": [[0, 5, 0, 0], [0.3, 0, 5, 0], [0.6, 5, 0, 0]]}])");
    const std::vector<AnimationTrack> tracks = controller->Clips()[0].tracks;
    EXPECT_EQ(tracks[0].timesOf, 0);
    EXPECT_EQ(tracks[1].timesOf, 1);
    EXPECT_EQ(tracks[2].timesOf, 0);
    EXPECT_EQ(tracks[3].timesOf, 0);
    rt->Assets().Adopt("Shared", std::move(controller));
    Load(R"({"name": "Rig", "components": [{"type": "Platform.Animator", "controller": {"asset": "Shared"}}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"}]})");
    const char* names[] = {"A", "B", "C", "D"};
    double time = 0.0;
    for (int f = 0; f < 40; ++f) {  // one pass, through every key span of every track
        constexpr float kDt = 0.0137f;
        rt->Step(kDt);
        time += static_cast<double>(kDt);
        const float t = static_cast<float>(LoopedClipTime(time, 0.6));
        for (size_t i = 0; i < tracks.size(); ++i) {
            const AnimationTrack& tr = tracks[i];
            const size_t hi = KeyAfter(tr.times, t);
            const size_t i0 = hi == 0 ? 0 : hi - 1, i1 = std::min(hi, tr.times.size() - 1);
            const float span = tr.times[i1] - tr.times[i0];
            const float k = span > 0.0f ? (t - tr.times[i0]) / span : 0.0f;
            ASSERT_EQ(Obj("Rig").Node().Find(names[i])->LocalPosition(), glm::mix(tr.values[i0], tr.values[i1], k))
                    << names[i] << ", frame " << f;
        }
    }
}

// A rig with more nodes than a crowd's models have poses its nodes from
// room of its own; every node must still get its own pose, faded too.
TEST_F(AnimatorTest, ARigOfManyNodesIsPosedAndCrossFadedNodeByNode) {
    constexpr int kNodes = 40;
    nlohmann::json lift = nlohmann::json::array(), grow = nlohmann::json::array(), children = nlohmann::json::array();
    for (int i = 0; i < kNodes; ++i) {
        const std::string name = "N" + std::to_string(i);
        lift.push_back({{"path", name}, {"property", "position"}, {"keys", {{0, 0, 0, 0}, {1, 0, i + 1, 0}}}});
        grow.push_back({{"path", name}, {"property", "scale"}, {"keys", {{0, 1, 1, 1}, {1, 1, 1, 1 + 2 * i}}}});
        children.push_back({{"name", name}});
    }
    nlohmann::json def = nlohmann::json::parse(R"({"parameters": [{"name": "G", "kind": "bool"}],
        "defaultState": "Lift", "states": [{"name": "Lift", "clip": "Lift"}, {"name": "Grow", "clip": "Grow"}],
        "transitions": [{"from": "Lift", "to": "Grow", "duration": 0.5, "conditions": [{"parameter": "G", "mode": "true"}]}]})");
    def["clips"] = {{{"name", "Lift"}, {"length", 1}, {"loop", true}, {"tracks", lift}},
                    {{"name", "Grow"}, {"length", 1}, {"loop", true}, {"tracks", grow}}};
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt, "ManyNodes.json");
    controller->ReadJson(def, ctx);
    rt->Assets().Adopt("ManyNodes", std::move(controller));
    nlohmann::json rig = {{"name", "Rig"},
                          {"components", {{{"type", "Platform.Animator"}, {"controller", {{"asset", "ManyNodes"}}}}}},
                          {"children", children}};
    Load(rig.dump());
    Animator& anim = *Obj("Rig").FindComponent<Animator>();
    auto near = [](const glm::vec3& x, const glm::vec3& y) { return glm::length(x - y) < 1e-4f; };
    Frames(1);  // Lift at 0.25 s
    anim.SetBool("G", true);
    Frames(2);  // half way: Lift at 0.75 s against Grow at 0.25 s
    ASSERT_TRUE(anim.IsInTransition());
    for (int i = 0; i < kNodes; ++i) {
        const SceneNode& n = *Obj("Rig").Node().Find("N" + std::to_string(i));
        EXPECT_TRUE(near(n.LocalPosition(), {0, 0.375f * (i + 1), 0})) << i;
        EXPECT_TRUE(near(n.LocalScale(), {1, 1, 1 + 0.25f * i})) << i;
    }
}

namespace {
// The extra room makes it larger than its base, so freeing it with the base's size would be
// noticed.
struct SizedScript : StateScript {
    int entered = 0;
    char room[100] = {};
};
}  // namespace

// Relies on a freed block being handed out next for a script of the same size, so nothing else may
// create such a script in between.
TEST(StateScriptMemory, AStateScriptMadeAfterOneWasDroppedIsANewObjectInTheSameMemory) {
    auto first = std::make_unique<SizedScript>();
    first->entered = 5;
    const void* where = first.get();
    first.reset();
    auto second = std::make_unique<SizedScript>();
    EXPECT_EQ(static_cast<const void*>(second.get()), where);
    // The memory is the same but the constructor ran again: the 5 written before must not shine
    // through.
    EXPECT_EQ(second->entered, 0);
    std::unique_ptr<StateScript> asBase = std::move(second);
    asBase.reset();  // through the base: the size of the whole script goes back
    // Getting the same address once more shows that the block freed through the base pointer went
    // back to the right size.
    EXPECT_EQ(static_cast<const void*>(std::make_unique<SizedScript>().get()), where);

    struct alignas(64) WideScript : StateScript {
        float lanes[16] = {};
    };
    std::unique_ptr<StateScript> wide = std::make_unique<WideScript>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.get()) % 64, 0u) << "an over-aligned script keeps its alignment";
}

// A rotation track's turns are sampled without trigonometry, from a blend
// fraction fitted at load; the poses must point where glm::slerp's do, to
// within a few millionths of a radian, on the keys and between them, for
// turns from a hair's breadth to half a turn.
TEST(RotationSpans, SamplingPointsWhereASlerpPoints) {
    AnimationTrack track;
    track.property = AnimationTrack::Property::Rotation;
    const glm::vec3 keys[] = {{0, 0, 0},     {0, 0, 0},      {0, 0, 0.001f},  {30, 80, -10}, {-170, 175, 90},
                              {170, -175, 0}, {45, 45, 45},  {45.5f, 45, 45}, {0, 180, 0},   {0, -179, 0},
                              {0, 0, 0},      {0, 0, 134.0f}, {0, 0, 0},       {0, 0, -40.0f}, {0, 0, 140.0f}};
    for (const glm::vec3& k : keys) track.rotations.push_back(glm::quat(glm::radians(k)));
    track.PrepareRotationSpans();
    ASSERT_EQ(track.spans.size(), track.rotations.size() - 1);
    // Angle (radians) between the rotations two quaternions stand for, from
    // the chord between them, which keeps small angles exact.
    const auto apart = [](glm::quat a, glm::quat b) {
        const glm::dquat x = glm::normalize(glm::dquat(a)), y = glm::normalize(glm::dquat(b));
        const glm::dquat d = glm::dot(x, y) < 0.0 ? x + y : x - y;
        return static_cast<float>(4.0 * std::asin(std::min(1.0, std::sqrt(glm::dot(d, d)) / 2.0)));
    };
    for (size_t i = 0; i + 1 < track.rotations.size(); ++i) {
        const float turn = apart(track.rotations[i], track.rotations[i + 1]);
        // Up to 135 degrees the fit keeps within 4e-6; the widest turns,
        // up to half a turn, within 1e-4.
        const float tolerance = turn <= glm::radians(135.0f) ? 4e-6f : 1e-4f;
        for (int step = 0; step <= 64; ++step) {
            const float k = step == 1 ? 1e-6f : static_cast<float>(step) / 64.0f;
            const glm::quat want = glm::slerp(track.rotations[i], track.rotations[i + 1], k);
            const glm::quat got = track.RotationBetween(i, i + 1, k);
            ASSERT_LE(apart(got, want), tolerance) << "key " << i << " (a turn of " << glm::degrees(turn)
                                                   << " degrees) at " << k;
        }
    }
    // Past the last key, and a track whose spans were never prepared.
    const size_t last = track.rotations.size() - 1;
    EXPECT_EQ(track.RotationBetween(last, last, 0.0f), glm::slerp(track.rotations[last], track.rotations[last], 0.0f));
    track.spans.clear();
    EXPECT_EQ(track.RotationBetween(2, 3, 0.4f), glm::slerp(track.rotations[2], track.rotations[3], 0.4f));
}

// Where the play head of a clip lies is worked out without std::upper_bound
// and std::fmod; it must be exactly what they give, or poses move by a bit.
TEST(ClipTime, KeysAndLoopedTimesAreExactlyThoseOfTheStandardFunctions) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Ascending keys, repeats among them, short and long tracks.
    for (size_t n = 1; n <= 12; ++n) {
        std::vector<float> times;
        for (size_t i = 0; i < n; ++i) times.push_back(i == 0 ? 0.0f : times.back() + (i % 3 == 2 ? 0.0f : unit(random)));
        for (float t : {-1.0f, 0.0f, times.back(), times.back() + 1.0f, times[n / 2]})
            ASSERT_EQ(KeyAfter(times, t), std::upper_bound(times.begin(), times.end(), t) - times.begin()) << n << " keys at " << t;
        for (int i = 0; i < 50; ++i) {
            const float t = unit(random) * (times.back() + 0.5f) - 0.25f;
            ASSERT_EQ(KeyAfter(times, t), std::upper_bound(times.begin(), times.end(), t) - times.begin()) << n << " keys at " << t;
        }
    }
    // Times within a pass, on and beside whole passes, after hours, and past
    // the quotients the quick way covers; lengths across the clip limits.
    std::uniform_real_distribution<double> seconds(0.0, 20000.0);
    for (const float length : {static_cast<float>(AnimationController::kMinClipLength), 0.1f, 0.6f, 0.7f, 1.0f / 3.0f,
                               2.0f, 7.77f, static_cast<float>(AnimationController::kMaxClipLength)}) {
        const double l = length;
        std::vector<double> times = {0.0, l * 0.5, l, 3.0 * l, 1e9 * l, 1e12};
        std::vector<double> passes = {12345.0, 1e6, 536870911.0, 536870912.0};
        // Every early pass: beside some of them a quotient worked out by the
        // inverse falls a pass short.
        for (int p = 1; p <= 4096; ++p) passes.push_back(p);
        for (double pass : passes)
            for (double t : {pass * l, std::nextafter(pass * l, 0.0), std::nextafter(pass * l, 1e300)})
                times.push_back(t);
        for (int i = 0; i < 2000; ++i) times.push_back(seconds(random));
        for (double t : times) {
            const double want = std::fmod(t, l), got = LoopedClipTime(t, l), quick = LoopedClipTime(t, l, 1.0 / l);
            ASSERT_EQ(std::memcmp(&want, &got, sizeof want), 0) << t << " in clips of " << l << ": " << got << " for " << want;
            ASSERT_EQ(std::memcmp(&want, &quick, sizeof want), 0)
                << t << " in clips of " << l << " by the inverse: " << quick << " for " << want;
        }
    }
    EXPECT_TRUE(std::isnan(LoopedClipTime(std::numeric_limits<double>::infinity(), 1.0)));
    EXPECT_TRUE(std::isnan(LoopedClipTime(std::numeric_limits<double>::infinity(), 1.0, 1.0)));
    // An inverse that is not the length's still gives the remainder.
    EXPECT_EQ(LoopedClipTime(7.5, 2.0, 0.1), 1.5);
    EXPECT_EQ(LoopedClipTime(7.5, 2.0, -1e300), 1.5);
}
