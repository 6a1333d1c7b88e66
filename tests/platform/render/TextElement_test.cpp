/*
 * Runs the same checks on world labels and canvas text through their common TextElement interface.
 * The fixture loads one text of each kind, and Elements pairs each with a function that builds its
 * geometry and measures it. A test sets values through the interface, then reads them back both
 * from the element and from the vertices drawn. Because the scene holds just one text of each
 * kind, all vertices measured belong to the element under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextElement.h"
#include "platform/render/WorldText.h"
#include "platform/render/ui/UiSystem.h"
#include "platform/render/ui/UiText.h"

using rendertest::RenderTest;
using namespace platform;

namespace {
// Height and colour of what one element draws (all its vertices).
struct Drawn {
    float height = 0;
    std::vector<glm::vec4> colours;
};
Drawn Measure(const std::vector<SpriteVertex>& v) {
    Drawn d;
    if (v.empty()) return d;
    // Starts from the first vertex and not from zero, since text may lie wholly above or below
    // zero.
    float lo = v[0].position.y, hi = lo;
    for (const SpriteVertex& s : v) {
        lo = std::min(lo, s.position.y);
        hi = std::max(hi, s.position.y);
        if (std::find(d.colours.begin(), d.colours.end(), s.color) == d.colours.end()) d.colours.push_back(s.color);
    }
    d.height = hi - lo;
    return d;
}
}  // namespace

class TextElementTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Load(R"({"objects":[{"name":"Cam","position":[0,0,-10],"components":[{"type":"Platform.Camera"}]},
            {"name":"World","components":[{"type":"Platform.WorldText","text":"1","size":0.5,"outlineWidth":0}]},
            {"name":"Canvas","components":[{"type":"Platform.UiCanvas"},{"type":"Platform.UiRect"}],"children":[
              {"name":"Ui","components":[{"type":"Platform.UiRect","size":[400,200]},
                {"type":"Platform.UiText","text":"1","fontSize":40}]}]}]})");
    }
    struct Element {
        const char* name;
        Ref<TextElement> ref;
        std::function<Drawn()> draw;
    };
    // Looks the components up by name, so it must be called while both objects exist; Get throws
    // otherwise.
    std::vector<Element> Elements() {
        return {
            {"world label", Ref<TextElement>(&Get<WorldText>("World")),
             [this] { return Measure(runtime->GetSubsystem<Renderer>().BuildDrawList().labels); }},
            {"canvas text", Ref<TextElement>(&Get<UiText>("Ui")),
             [this] { return Measure(runtime->GetSubsystem<UiSystem>().BuildGeometry()); }},
        };
    }
};

TEST_F(TextElementTest, BothTextKindsTakeTextColourAndSizeThroughTheInterface) {
    for (Element& e : Elements()) {
        SCOPED_TRACE(e.name);
        TextElement& t = *e.ref;
        // The two kinds start from very different sizes, 0.5 and 40, so the test doubles whatever
        // it finds and compares ratios of height.
        const float size = t.FontSize();
        const Drawn before = e.draw();
        ASSERT_GT(before.height, 0.0f);

        t.SetText("12");
        t.SetColor({0, 1, 0, 1});
        t.SetFontSize(size * 2);
        EXPECT_EQ(t.Text(), "12");
        EXPECT_EQ(t.Color(), glm::vec4(0, 1, 0, 1));
        EXPECT_FLOAT_EQ(t.FontSize(), size * 2);

        const Drawn after = e.draw();
        // Exactly one distinct colour: the old one must be gone from every vertex. An outline in
        // another colour would break this, and the scene gives the world label none.
        EXPECT_EQ(after.colours, std::vector<glm::vec4>{glm::vec4(0, 1, 0, 1)});
        // "1" and "12" have the same glyph height: only the size changes it.
        EXPECT_NEAR(after.height / before.height, 2.0f, 0.01f);

        t.SetText("");
        EXPECT_EQ(e.draw().height, 0.0f) << "empty text draws nothing";
    }
}

TEST_F(TextElementTest, AHeldElementIsMissingOnceItsObjectIsDestroyed) {
    // Taken before the objects are destroyed, so that the references outlive what they point to.
    std::vector<Element> elements = Elements();
    runtime->Destroy(Find("World"));
    // Ui is a child of Canvas and goes with it, which is what empties the second reference.
    runtime->Destroy(Find("Canvas"));
    Step();
    for (const Element& e : elements) {
        SCOPED_TRACE(e.name);
        EXPECT_TRUE(e.ref == nullptr);
    }
}
