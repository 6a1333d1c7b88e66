/*
 * Checks the UI layer through whole scenes: helpers build the JSON for a small canvas, the fixture
 * loads it, and the tests then press, type or lay out and read the result back from the
 * components. The helpers splice text together without checking it, so callers must pass complete
 * JSON fragments. Coordinates start at the bottom left with y pointing up. Tests that read screen
 * rectangles first force a layout pass or a group rebuild, and Press and Release are followed by a
 * Step before their effect is read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../RenderFixture.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ui/UiButton.h"
#include "platform/render/ui/UiCanvas.h"
#include "platform/render/ui/UiEventSystem.h"
#include "platform/render/ui/UiImage.h"
#include "platform/render/ui/UiInputField.h"
#include "platform/render/ui/UiLayoutGroup.h"
#include "platform/render/ui/UiRayCaster.h"
#include "platform/render/ui/UiRect.h"
#include "platform/render/ui/UiScaler.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

using rendertest::RenderTest;
using namespace platform;

namespace uitest {

// Counts presses and clicks that reach it.
class PressProbe : public Behaviour, public IUiPointerDownHandler {
public:
    static void Describe(TypeBuilder<PressProbe>& t) {
        // These names are what a button's "onClick" entry in a scene refers to, so renaming one
        // breaks the JSON in the tests below.
        t.Method("Poke", &PressProbe::Poke).Method("PokeBy", &PressProbe::PokeBy).Method("Say", &PressProbe::Say);
        // One name registered with two signatures: the presence of an argument in the call decides
        // between Poke and Say.
        t.Method("Both", &PressProbe::Poke).Method("Both", &PressProbe::Say);
    }
    void PokeBy(int32_t n) { pokes += n; }
    void Say(const std::string& text) { said.push_back(text); }
    std::vector<std::string> said;
    void OnPointerDown(const UiPointerEventData& d) override {
        ++downs;
        // The object that was actually hit, which can be a child of the one holding this probe.
        lastTarget = d.pressTarget;
        lastPosition = d.position;
    }
    void Poke() { ++pokes; }
    int downs = 0;
    int pokes = 0;
    Ref<SceneObject> lastTarget;
    glm::vec2 lastPosition{0.0f};
};

}  // namespace uitest

PLATFORM_REGISTER_COMPONENT(uitest::PressProbe, "UiTest.PressProbe")

namespace {

// A canvas of 540 x 960 pixels (no scaler) with the given children.
std::string Canvas(const std::string& children, const std::string& extra = "") {
    // The Events object comes first and starts with a fixed text, because some tests search for
    // that text to insert another object before it or to take the event system out. The extra
    // components go inside the canvas's own component array, so they must begin with a comma.
    return R"({"objects":[{"name":"Events","components":[{"type":"Platform.UiEventSystem"}]},
        {"name":"Canvas","components":[{"type":"Platform.UiCanvas"},{"type":"Platform.UiRayCaster"},{"type":"Platform.UiRect"})" +
           extra + R"(],"children":[)" + children + "]}]}";
}

// An element anchored at the bottom left with its corner at (x, y).
std::string Box(const std::string& name, float x, float y, float w, float h, const std::string& components,
                const std::string& children = "") {
    // The fixed text is a little over 100 characters and %g keeps the four numbers short, so 256
    // bytes hold it without truncation, which would leave broken JSON.
    char rect[256];
    std::snprintf(rect, sizeof rect,
                  R"({"type":"Platform.UiRect","anchorMin":[0,0],"anchorMax":[0,0],"pivot":[0,0],"position":[%g,%g],"size":[%g,%g]})",
                  x, y, w, h);
    // The separating comma is added only when there are further components; a trailing comma would
    // make the array invalid JSON.
    return R"({"name":")" + name + R"(","components":[)" + rect + (components.empty() ? "" : "," + components) +
           R"(],"children":[)" + children + "]}";
}

// With its default settings an image answers ray casts, so boxes that are meant to be hit carry
// one.
const std::string kImage = R"({"type":"Platform.UiImage"})";

}  // namespace

class UiTest : public RenderTest {
protected:
    // Asks the canvas's ray caster directly, bypassing the event system, and keeps the order of
    // its answer so that tests can check stacking as well as membership.
    std::vector<std::string> HitNames(glm::vec2 p) {
        std::vector<UiRaycastResult> hits;
        UiPointerEventData data;
        data.position = p;
        Get<UiRayCaster>("Canvas").Raycast(data, hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.object->Name());
        return names;
    }
};

TEST_F(UiTest, TheRayCasterAnswersTopmostFirstAndSkipsNonTargets) {
    // Front is a later sibling than Back and so lies above it and above Back's child. Glass and
    // Hidden come later still and cover the whole canvas, so either would head each answer if it
    // were not skipped.
    Load(Canvas(Box("Back", 0, 0, 300, 300, kImage, Box("Child", 50, 50, 100, 100, kImage)) + "," +
                Box("Front", 100, 100, 300, 300, kImage) + "," +
                Box("Glass", 0, 0, 540, 960, R"({"type":"Platform.UiImage","raycastTarget":false})") + "," +
                Box("Hidden", 0, 0, 540, 960, kImage)));
    Find("Hidden").SetActive(false);
    using V = std::vector<std::string>;
    // The point lies in all three: Front spans 100 to 400, Child 50 to 150 and Back 0 to 300. A
    // child is drawn over its parent, hence Child before Back.
    EXPECT_EQ(HitNames({120, 120}), (V{"Front", "Child", "Back"}));
    EXPECT_EQ(HitNames({20, 20}), (V{"Back"}));
    EXPECT_EQ(HitNames({350, 350}), (V{"Front"}));
    // Just Glass and Hidden cover this point, one not a ray cast target and the other inactive.
    EXPECT_TRUE(HitNames({500, 900}).empty());
}

TEST_F(UiTest, AnchorsStretchAndPivotsPlaceRectangles) {
    Load(Canvas(R"({"name":"Bar","components":[{"type":"Platform.UiRect","anchorMin":[0,1],"anchorMax":[1,1],
                   "pivot":[0.5,1],"position":[0,-10],"size":[-40,100]}],
                   "children":[{"name":"Dot","components":[{"type":"Platform.UiRect","pivot":[0.5,0.5],"size":[20,20]}]}]})"));
    runtime->GetSubsystem<UiSystem>().UpdateLayout(true);
    const ScreenRect bar = Get<UiRect>("Bar").Screen();
    // The anchors span the full width, so size is added to it: 540 - 40 = 500, centred at 270,
    // which puts the left edge at 20. The top pivot sits 10 below the canvas top at 950, and 950 -
    // 100 = 850 is the bottom edge.
    EXPECT_EQ(bar, (ScreenRect{20, 850, 500, 100}));
    UiRect& dot = Get<UiRect>("Dot");
    // Dot gives no anchors and lands in the middle of its parent: Bar's centre is (270, 900), less
    // half of 20 in both directions.
    EXPECT_EQ(dot.Screen(), (ScreenRect{260, 890, 20, 20}));
    dot.SetScreenPosition({100, 100});
    // A second pass recomputes the rectangle from its stored values, which shows that the position
    // set above was stored and not just written to the last result.
    runtime->GetSubsystem<UiSystem>().UpdateLayout(true);
    EXPECT_EQ(dot.ScreenPosition(), glm::vec2(100, 100));
}

TEST_F(UiTest, TheScalerFactorFollowsTheMatchBetweenWidthAndHeight) {
    UiScaler s;
    s.SetReferenceResolution({1080, 1920});
    struct Case {
        float w, h, match, factor;
    };
    // The match blends the two ratios geometrically. For 1080 x 1080 the width ratio is 1 and the
    // height ratio 1080 / 1920 = 0.5625; halfway gives sqrt(1 * 0.5625) = 0.75, where a plain
    // average would give 0.78125. For 2160 x 1920 the ratios are 2 and 1, giving sqrt(2).
    const Case cases[] = {
        {540, 960, 0.0f, 0.5f},    {540, 960, 1.0f, 0.5f},     {1080, 1080, 0.0f, 1.0f},
        {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f}, {2160, 1920, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        s.SetMatch(c.match);
        EXPECT_NEAR(s.ScaleFactor(c.w, c.h), c.factor, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(UiTest, TheScalerSizesTheCanvasInReferencePixels) {
    Load(Canvas(Box("Half", 0, 0, 540, 960, kImage),
                R"(,{"type":"Platform.UiScaler","referenceResolution":[1080,1920],"match":0.5})"));
    runtime->GetSubsystem<UiSystem>().UpdateLayout(true);
    // Both ratios are 0.5 here, so a box of 540 x 960 reference pixels covers 270 x 480 screen
    // pixels.
    EXPECT_EQ(Get<UiRect>("Half").Screen(), (ScreenRect{0, 0, 270, 480}));
}

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    // B differs from A and C in both width and height, so a mix-up of the axes or of top and
    // bottom alignment shows in the expected numbers.
    const std::string kids = Box("A", 0, 0, 100, 40, "") + "," + Box("B", 0, 0, 60, 80, "") + "," +
                             Box("C", 0, 0, 100, 40, "");
    struct Case {
        const char* group;
        ScreenRect a, b, c;
    };
    // The group is 400 x 300 at (0, 0); padding 10 left, 20 top; spacing 5.
    const Case cases[] = {
        {R"({"type":"Platform.UiHorizontalLayout","padding":{"left":10,"top":20},"spacing":[5,5]})",
         {10, 240, 100, 40}, {115, 200, 60, 80}, {180, 240, 100, 40}},
        {R"({"type":"Platform.UiVerticalLayout","padding":{"left":10,"top":20},"spacing":[5,5]})",
         {10, 240, 100, 40}, {10, 155, 60, 80}, {10, 110, 100, 40}},
        {R"({"type":"Platform.UiVerticalLayout","childAlignment":"MiddleCenter","spacing":[5,5]})",
         {150, 195, 100, 40}, {170, 110, 60, 80}, {150, 65, 100, 40}},
        {R"({"type":"Platform.UiGridLayout","padding":{"left":10,"top":20},"spacing":[5,5],"cellSize":[50,50],"columns":2})",
         {10, 230, 50, 50}, {65, 230, 50, 50}, {10, 175, 50, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        Load(Canvas(Box("Group", 0, 0, 400, 300, c.group, kids)));
        Get<UiLayoutGroup>("Group").Rebuild();  // at once, without a frame
        EXPECT_EQ(Get<UiRect>("A").Screen(), c.a);
        EXPECT_EQ(Get<UiRect>("B").Screen(), c.b);
        EXPECT_EQ(Get<UiRect>("C").Screen(), c.c);
    }
}

TEST_F(UiTest, AScriptedClickOnAButtonCallsItsListenersOnce) {
    // The label covers the whole button, so the press has to reach the button with a child lying
    // over it.
    Load(Canvas(Box("Button", 100, 100, 200, 100, kImage + R"(,{"type":"Platform.UiButton"})",
                    Box("Label", 0, 0, 200, 100, R"({"type":"Platform.UiText","text":"Go"})"))));
    UiButton& b = Get<UiButton>("Button");
    int clicks = 0;
    b.OnClick().AddListener([&] { ++clicks; });
    Press({150, 150});
    Step();
    // A press alone changes the state and the tint; the click comes with the release.
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b.IsPressed());
    EXPECT_EQ(Get<UiImage>("Button").Tint(), glm::vec4(0.78f, 0.78f, 0.78f, 1.0f));
    // A different point from the press, but still inside the button, so small movement does not
    // lose the click.
    Release({160, 140});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(b.IsPressed());
    // A further frame without input must not repeat the click.
    Step();
    EXPECT_EQ(clicks, 1);
    // Pressed inside, released outside: no click; and the reverse.
    Press({150, 150});
    Step();
    Release({400, 400});
    Step();
    Press({400, 400});
    Step();
    Release({150, 150});
    Step();
    EXPECT_EQ(clicks, 1);
    // Not interactable: ignored.
    b.SetInteractable(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AListenerErrorIsLoggedAndTheNextListenerStillRuns) {
    Load(Canvas(Box("Button", 100, 100, 200, 100, kImage + R"(,{"type":"Platform.UiButton"})")));
    int after = 0;
    Get<UiButton>("Button").OnClick().AddListener([] { throw InvalidOperationException("boom"); });
    Get<UiButton>("Button").OnClick().AddListener([&] { ++after; });
    // Listeners run in the order they were added, so the throwing one comes first and the counter
    // shows that the rest still ran.
    Tap({150, 150});
    EXPECT_EQ(after, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(UiTest, ButtonCallsFromTheFileRunRegisteredMethods) {
    std::string scene = Canvas(Box("Button", 100, 100, 200, 100,
                                   kImage + R"(,{"type":"Platform.UiButton","onClick":[{"target":{"ref":"probe","component":"UiTest.PressProbe"},"method":"Poke"}]})"));
    const std::string events = R"({"name":"Events",)";
    // The probe goes in as a root object ahead of Events, and the matched text is appended again
    // so that Events stays whole. Its "id" is what the button's "ref" resolves to.
    scene.replace(scene.find(events), events.size(),
                  R"({"id":"probe","name":"Probe","components":[{"type":"UiTest.PressProbe"}]},)" + events);
    Load(scene);
    Tap({150, 150});
    EXPECT_EQ(Get<uitest::PressProbe>("Probe").pokes, 1);
}

TEST_F(UiTest, ButtonCallsPassTheirArgumentAndAMismatchIsLoggedNotCalled) {
    struct Case {
        std::string call;
        int pokes;
        std::vector<std::string> said;
        bool error;
    };
    // The argument is text in the file and is converted to the parameter's type. "two" is no
    // number and 99999999999 does not fit an int32_t; both are logged and leave pokes at 0. A
    // missing argument for PokeBy or a surplus one for Poke is a mismatch as well.
    const Case cases[] = {
        {R"("method":"PokeBy","argument":"3")", 3, {}, false},
        {R"("method":"PokeBy","argument":"-2")", -2, {}, false},
        {R"("method":"Say","argument":"Level 2")", 0, {"Level 2"}, false},
        {R"("method":"PokeBy","argument":"two")", 0, {}, true},
        {R"("method":"PokeBy","argument":"99999999999")", 0, {}, true},
        {R"("method":"PokeBy")", 0, {}, true},
        {R"("method":"Poke","argument":"1")", 0, {}, true},
        {R"("method":"Both")", 1, {}, false},  // one name, with and without an argument
        {R"("method":"Both","argument":"hi")", 0, {"hi"}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.call);
        // The fixture's error list outlives a Load, so it is emptied to keep one case's error from
        // counting for the next. The probe is new with each loaded scene and starts from zero.
        errors.clear();
        std::string scene = Canvas(Box("Button", 100, 100, 200, 100,
                                       kImage + R"(,{"type":"Platform.UiButton","onClick":[{"target":{"ref":"probe","component":"UiTest.PressProbe"},)" +
                                           k.call + "}]}"));
        const std::string events = R"({"name":"Events",)";
        scene.replace(scene.find(events), events.size(),
                      R"({"id":"probe","name":"Probe","components":[{"type":"UiTest.PressProbe"}]},)" + events);
        Load(scene);
        Tap({150, 150});
        EXPECT_EQ(Get<uitest::PressProbe>("Probe").pokes, k.pokes);
        EXPECT_EQ(Get<uitest::PressProbe>("Probe").said, k.said);
        EXPECT_EQ(!errors.empty(), k.error);
    }
}

TEST_F(UiTest, APointerDownHandlerGetsThePressOfItsChildren) {
    Load(Canvas(Box("Panel", 0, 0, 300, 300, kImage + R"(,{"type":"UiTest.PressProbe"})",
                    Box("Icon", 10, 10, 50, 50, kImage))));
    // The point is inside both Icon and Panel. Icon is on top but has no handler, so the press
    // goes up to the probe on its parent, which still learns that Icon was the target.
    Press({20, 20});
    Step();
    auto& probe = Get<uitest::PressProbe>("Panel");
    EXPECT_EQ(probe.downs, 1);
    EXPECT_EQ(probe.lastTarget->Name(), "Icon");
    EXPECT_EQ(probe.lastPosition, glm::vec2(20, 20));
    Release({20, 20});
    Step();
    Tap({400, 400});  // outside
    EXPECT_EQ(probe.downs, 1);
}

TEST_F(UiTest, WithoutAnEventSystemNothingIsPressedButRayCastsAnswer) {
    std::string scene = Canvas(Box("Panel", 0, 0, 300, 300, kImage + R"(,{"type":"UiTest.PressProbe"})"));
    // 33 is the exact length of the searched text. Removing it leaves Events with an empty
    // component array, which is still valid JSON.
    scene.replace(scene.find(R"({"type":"Platform.UiEventSystem"})"), 33, "");
    Load(scene);
    Tap({20, 20});
    EXPECT_EQ(Get<uitest::PressProbe>("Panel").downs, 0);
    EXPECT_EQ(HitNames({20, 20}).size(), 1u);
}

TEST_F(UiTest, AnInputFieldTakesTypedTextWhileFocused) {
    // The label takes no ray casts, and the field shows its text through the reference to the
    // label's id.
    Load(Canvas(Box("Field", 0, 0, 300, 80, kImage + R"(,{"type":"Platform.UiInputField","characterLimit":4,
                     "textLabel":{"ref":"label","component":"Platform.UiText"}})",
                    R"({"id":"label","name":"Label","components":[{"type":"Platform.UiRect"},{"type":"Platform.UiText","raycastTarget":false}]})")));
    UiSystem& ui = runtime->GetSubsystem<UiSystem>();
    UiInputField& f = Get<UiInputField>("Field");
    std::vector<std::string> ended;
    f.OnEndEdit().Subscribe([&](const std::string& t) { ended.push_back(t); });
    ui.TypeText("no");  // not focused yet
    EXPECT_EQ(f.Text(), "");
    Tap({10, 10});
    EXPECT_TRUE(f.IsFocused());
    // The é takes two bytes in UTF-8, so the accepted text is five bytes long: the limit counts
    // code points, not bytes.
    ui.TypeText("h\xC3\xA9llo");  // five code points, limit four
    EXPECT_EQ(f.Text(), "h\xC3\xA9ll");
    ui.TypeBackspace();
    EXPECT_EQ(f.Text(), "h\xC3\xA9l");
    // While the field has focus the label shows a caret after the text; the caret is never part of
    // Text() and disappears when the edit ends.
    EXPECT_EQ(Get<UiText>("Label").Text(), "h\xC3\xA9l|");
    Tap({400, 400});  // elsewhere ends the edit
    EXPECT_FALSE(f.IsFocused());
    EXPECT_EQ(ended, std::vector<std::string>{"h\xC3\xA9l"});
    EXPECT_EQ(Get<UiText>("Label").Text(), "h\xC3\xA9l");
}

TEST_F(UiTest, AnImageFillDrawsOnlyItsLeftPart) {
    Load(Canvas(Box("Bar", 0, 0, 200, 20, R"({"type":"Platform.UiImage","fillAmount":0.25})")));
    const auto& v = runtime->GetSubsystem<UiSystem>().BuildGeometry();
    // Six vertices are two triangles, one quad. A fill of 0.25 on a width of 200 ends it at x =
    // 50.
    ASSERT_EQ(v.size(), 6u);
    float maxX = 0;
    for (const auto& p : v) maxX = std::max(maxX, p.position.x);
    EXPECT_FLOAT_EQ(maxX, 50.0f);
    EXPECT_EQ(HitNames({150, 10}).size(), 1u);  // the whole rectangle still answers
}

TEST_F(UiTest, TheCurrentEventSystemFollowsEnablingDisablingAndDestruction) {
    Load(Canvas(Box("Button", 100, 100, 200, 100, kImage)));
    UiEventSystem& first = Get<UiEventSystem>("Events");
    EXPECT_EQ(UiEventSystem::Current(), &first);
    UiEventSystem& second = runtime->CreateObject("Second Events").AddComponent<UiEventSystem>();
    EXPECT_EQ(UiEventSystem::Current(), &first) << "the first enabled one stays current";
    // Disabling the current system hands over to the other enabled one at once, without a frame in
    // between.
    first.SetEnabled(false);
    EXPECT_EQ(UiEventSystem::Current(), &second);
    first.SetEnabled(true);
    EXPECT_EQ(UiEventSystem::Current(), &first) << "of two, the first in scene order";
    second.Owner().SetActive(false);
    EXPECT_EQ(UiEventSystem::Current(), &first) << "an inactive object's system is not current";
    // The second system is still inactive here, so nothing can take over: the answer must be null
    // both before and after the Step that follows.
    runtime->Destroy(first.Owner());
    EXPECT_EQ(UiEventSystem::Current(), nullptr) << "one being destroyed is not current";
    Step();
    EXPECT_EQ(UiEventSystem::Current(), nullptr);
    second.Owner().SetActive(true);
    EXPECT_EQ(UiEventSystem::Current(), &second);
}
