/*
 * Queues pointer actions, runs frames and checks which click and drag events the input system
 * raises. A scene built from JSON holds a canvas with a UI panel, the input component and a
 * Listener, which appends a word to a shared journal for each event it gets; the tests compare
 * that journal with the expected sequence. Press, Hold and Release each queue one action and then
 * run one frame, so the order of these calls is the timeline of a gesture. The journal and the
 * input switches are static and outlive a scene, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Engine/Input/ControllerInputs.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/RuntimeFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"

using namespace Engine::Input;

namespace inputtest {

// The function-local static gives the Listener and the tests one list. It survives a scene change,
// so a test that loads two scenes still reads a single sequence.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Listens to all four channels while enabled and writes what it hears.
class Listener : public platform::Behaviour, public IClick, public IBeginDrag, public IDrag, public IEndDrag {
public:
    static void Describe(platform::TypeBuilder<Listener>&) {}
    void OnEnable() override {
        InputEvents::Click.Subscribe(this);
        InputEvents::BeginDrag.Subscribe(this);
        InputEvents::Drag.Subscribe(this);
        InputEvents::EndDrag.Subscribe(this);
    }
    // Takes one entry off each channel. A second Subscribe made by a test therefore stays behind
    // after this has run.
    void OnDisable() override {
        InputEvents::Click.Unsubscribe(this);
        InputEvents::BeginDrag.Unsubscribe(this);
        InputEvents::Drag.Unsubscribe(this);
        InputEvents::EndDrag.Unsubscribe(this);
    }
    void OnClick(InputInfo) override { Journal().push_back("click"); }
    void OnBeginDrag(InputInfo) override { Journal().push_back("begin"); }
    // Records only the horizontal part of the last step, so the tests move the pointer along x. %g
    // drops trailing zeros: a step of 12.0 is written as "drag 12".
    void OnDrag(InputInfo d) override {
        char s[64];
        std::snprintf(s, sizeof s, "drag %g", d.lastDaltaDrag().x);
        Journal().push_back(s);
    }
    // The length covers the whole gesture and not the last step: two drags of 12 finish as "end
    // 24".
    void OnEndDrag(InputInfo d) override {
        char s[64];
        std::snprintf(s, sizeof s, "end %g", d.lengthDrag());
        Journal().push_back(s);
    }
};

}  // namespace inputtest

// The scene text names the listener by this string, so the two must stay the same.
PLATFORM_REGISTER_COMPONENT(inputtest::Listener, "InputTest.Listener")

namespace {

// A 100 x 100 UI panel at the bottom-left corner; everything else is game.
std::string Scene(float smoothDrag = 0, bool passThroughUI = true, bool enable = true, bool withCaster = true) {
    // The options are printed into the input component first and then spliced into the fixed scene
    // text. Without a caster the reference field is left out entirely. snprintf stops at 512
    // bytes, so longer fields need a larger buffer.
    char input[512];
    std::snprintf(input, sizeof input,
                  R"({"type":"Engine.Input.InputSystem",%s"_initEnableInput":%s,"_passThroughUI":%s,"_smoothDrag":%g})",
                  withCaster ? R"("_mainGraphicRaycaster":{"ref":"canvas","component":"Platform.UiRayCaster"},)" : "",
                  enable ? "true" : "false", passThroughUI ? "true" : "false", smoothDrag);
    return std::string(R"({"objects":[
        {"id":"canvas","name":"Canvas","components":[{"type":"Platform.UiCanvas"},{"type":"Platform.UiRayCaster"},{"type":"Platform.UiRect"}],
         "children":[{"name":"Panel","components":[{"type":"Platform.UiRect","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"size":[100,100]},
                                                   {"type":"Platform.UiImage"}]}]},
        {"name":"Input","components":[)") + input + R"(]},
        {"name":"Listener","components":[{"type":"InputTest.Listener"}]}]})";
}

// kGame lies outside the 100 x 100 panel and kUi in its middle; moving the panel means moving
// these.
const glm::vec2 kGame{300, 500};
const glm::vec2 kUi{50, 50};

}  // namespace

class InputEventsTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        inputtest::Journal().clear();
    }
    // Both statics are reset before the runtime goes, so that neither an enabled switch nor a ray
    // caster of this scene reaches the next test.
    void TearDown() override {
        ControllerInputs::s_EnableInputs = false;
        ControllerInputs::s_GraphicRaycaster = nullptr;
        RuntimeTest::TearDown();
    }
    void Load(const std::string& scene) { runtime->LoadSceneFromJson("Input", scene); }
    void Queue(platform::PointerAction a, glm::vec2 p) { runtime->GetPointer().Queue({a, p}); }
    // The comma makes sure the action is queued before the frame that reads it. Calling Queue
    // alone puts several actions into one frame.
    void Press(glm::vec2 p) { Queue(platform::PointerAction::Press, p), Step(); }
    void Hold(glm::vec2 p) { Queue(platform::PointerAction::Move, p), Step(); }
    void Release(glm::vec2 p) { Queue(platform::PointerAction::Release, p), Step(); }
    using J = std::vector<std::string>;
    const J& Heard() { return inputtest::Journal(); }
};

TEST_F(InputEventsTest, WithInputSwitchedOffNothingIsRaisedAndQueriesAnswerNo) {
    Load(Scene(0, true, false));
    Queue(platform::PointerAction::Press, kUi);
    Step();
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Non);
    EXPECT_FALSE(ControllerInputs::OnMouse());
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Down));
    EXPECT_FALSE(ControllerInputs::OnMouse(true, nullptr));
    EXPECT_TRUE(ControllerInputs::IsRaycastedUI(nullptr));  // the UI test ignores the switch
    Hold(kUi);
    Release(kGame);
    Press(kGame);
    Release(kGame);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(InputEventsTest, APressAndReleaseWithNoHeldFrameIsOneClickFlaggedForOneFrame) {
    Load(Scene());
    Press(kGame);
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Down);
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"click"}));
    EXPECT_TRUE(InputEvents::isClicked());
    EXPECT_FALSE(InputEvents::isDragging());
    // A frame without any pointer action is enough to clear the flag.
    Step();
    EXPECT_FALSE(InputEvents::isClicked());
}

TEST_F(InputEventsTest, HoldingStillForAFrameBeginsADragWithTheDefaultThreshold) {
    Load(Scene());
    Press(kGame);
    // The pointer has not moved, but a distance of 0 already meets a threshold of 0. This one
    // frame raises both the begin and a first drag of 0.
    Hold(kGame);
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Idle);
    EXPECT_TRUE(InputEvents::isDragging());
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"begin", "drag 0", "end 0"}));
    EXPECT_FALSE(InputEvents::isClicked());
    EXPECT_FALSE(InputEvents::isDragging());
}

TEST_F(InputEventsTest, AThresholdOfTenWithThreePixelStepsDragsEveryFourthFrame) {
    Load(Scene(10));
    Press(kGame);
    std::vector<size_t> countAfterFrame;
    // Distance counts from the last reported point. 3, 6 and 9 stay below 10; 12 in frame 4 raises
    // begin and drag together. 15, 18 and 21 are then only 3, 6 and 9 away from 12, and 24 in
    // frame 8 is 12 away again, which raises the third event.
    for (int k = 1; k <= 8; ++k) {
        Hold(kGame + glm::vec2(3.0f * k, 0));
        countAfterFrame.push_back(Heard().size());
    }
    EXPECT_EQ(countAfterFrame, (std::vector<size_t>{0, 0, 0, 2, 2, 2, 2, 3}));
    EXPECT_EQ(Heard(), (J{"begin", "drag 12", "drag 12"}));
    Release(kGame + glm::vec2(24, 0));
    EXPECT_EQ(Heard().back(), "end 24");
}

TEST_F(InputEventsTest, WithoutPassThroughAPressOnTheUiIsIgnoredUntilTheNextPressOutside) {
    Load(Scene(0, false));
    // This press is not taken as the start of a gesture, so the move and the release outside the
    // panel have nothing to continue.
    Press(kUi);
    Hold(kGame);
    Release(kGame);
    EXPECT_TRUE(Heard().empty());
    Press(kGame);
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"click"}));
}

TEST_F(InputEventsTest, WithPassThroughAReleaseOverTheUiIsNoClick) {
    Load(Scene());
    Press(kUi);
    Release(kUi);
    EXPECT_TRUE(Heard().empty());
    EXPECT_FALSE(InputEvents::isClicked());
    // The place of the release decides: a gesture begun on the panel is still a click when it ends
    // over the game.
    Press(kUi);
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"click"}));
}

TEST_F(InputEventsTest, APressAndReleaseInOneFrameCountAsAPressOnly) {
    Load(Scene());
    Queue(platform::PointerAction::Press, kGame);
    Queue(platform::PointerAction::Release, kGame);
    // One frame yields one state, and the press wins over the release. The release is not made up
    // for later: the next two frames raise nothing, and the following press starts a new gesture.
    Step();
    EXPECT_EQ(ControllerInputs::GetMouseState(), MouseStatue::Down);
    Step();
    Step();
    EXPECT_TRUE(Heard().empty());
    Press(kGame);
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"click"}));
}

TEST_F(InputEventsTest, SwitchingInputOffMidDragEndsItSilently) {
    Load(Scene());
    Press(kGame);
    Hold(kGame);
    ControllerInputs::s_EnableInputs = false;
    // The release falls into a frame in which input is off, so no end is raised. The next press
    // clears the dragging flag, again without a late end.
    Release(kGame);
    EXPECT_TRUE(InputEvents::isDragging());  // left as it was
    ControllerInputs::s_EnableInputs = true;
    Press(kGame);
    EXPECT_FALSE(InputEvents::isDragging());
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"begin", "drag 0", "click"}));
}

TEST_F(InputEventsTest, ADragHeldThroughAnInputPauseGoesOnWithoutASecondBegin) {
    Load(Scene());
    Press(kGame);
    Hold(kGame + glm::vec2(5, 0));
    ControllerInputs::s_EnableInputs = false;
    // This move goes unseen. After the pause the step is taken from the last reported point, 12 -
    // 5 = 7, while the end length still counts from the press, 12.
    Hold(kGame + glm::vec2(9, 0));
    ControllerInputs::s_EnableInputs = true;
    Hold(kGame + glm::vec2(12, 0));
    Release(kGame + glm::vec2(12, 0));
    EXPECT_EQ(Heard(), (J{"begin", "drag 5", "drag 7", "end 12"}));
}

TEST_F(InputEventsTest, TheUiFilterAppliesOnlyToPresses) {
    Load(Scene());
    Press(kUi);
    // The flag lets a press over the UI count. Held and released states further down answer yes
    // without it.
    EXPECT_FALSE(ControllerInputs::OnMouse(MouseStatue::Down, false, nullptr));
    EXPECT_TRUE(ControllerInputs::OnMouse(MouseStatue::Down, true, nullptr));
    EXPECT_FALSE(ControllerInputs::OnMouse(false, nullptr));
    Hold(kUi);
    EXPECT_TRUE(ControllerInputs::OnMouse(MouseStatue::Idle, false, nullptr));
    // A value outside the enum matches no state, so the answer is no even with the UI let through.
    EXPECT_FALSE(ControllerInputs::OnMouse(static_cast<MouseStatue>(7), true, nullptr));
    Release(kUi);
    EXPECT_TRUE(ControllerInputs::OnMouse(MouseStatue::Up, false, nullptr));
}

TEST_F(InputEventsTest, QueriesWithoutAnyRayCasterThrowEvenWithInputOff) {
    ControllerInputs::s_GraphicRaycaster = nullptr;
    ControllerInputs::s_EnableInputs = false;
    // The missing ray caster is reported before the switch is considered; otherwise these calls
    // would simply answer no.
    EXPECT_THROW(ControllerInputs::OnMouse(true, nullptr), platform::ArgumentNullException);
    EXPECT_THROW(ControllerInputs::OnMouse(MouseStatue::Up, true, nullptr), platform::ArgumentNullException);
    EXPECT_THROW(ControllerInputs::IsRaycastedUI(nullptr), platform::ArgumentNullException);
}

TEST_F(InputEventsTest, AnInputSystemWithoutRayCasterFailsAndConfiguresNothing) {
    Load(Scene(0, true, true, false));
    // The failure arrives as one logged exception and not as a throw out of the scene load. The
    // scene asked for input to be on, yet the switch stays off.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].find("Graphic Raycaster has null reference."), std::string::npos);
    EXPECT_FALSE(ControllerInputs::s_EnableInputs);
}

TEST_F(InputEventsTest, DestroyedListenersOfAnEarlierSceneAreDroppedAtTheNextInitialize) {
    Load(Scene());
    auto* old = runtime->FindObjectByName("Listener")->FindComponent<inputtest::Listener>();
    InputEvents::Click.Subscribe(old);  // twice: disabling removes only one entry
    runtime->Destroy(old->Owner());
    Step();
    EXPECT_EQ(InputEvents::Click.Count(), 1u);  // the dead entry
    Load(Scene());
    EXPECT_EQ(InputEvents::Click.Count(), 1u);  // only the new scene's listener
    // One word in the journal shows that the click reached the new listener once and the dead
    // entry not at all.
    Press(kGame);
    Release(kGame);
    EXPECT_EQ(Heard(), (J{"click"}));
}
