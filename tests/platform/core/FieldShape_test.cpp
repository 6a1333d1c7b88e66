// Field shapes: what a registered field holds, read from its C++ type, so a
// tool can offer a control for any field.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

namespace {

// The gap between 0 and 3 makes sure that names follow values and not positions.
enum class Mood { Calm = 0, Angry = 3 };
// Has no registered names, as the counterpart to Mood.
enum class Plain { A, B };

class ShapedAsset : public platform::Asset {};

class Shaped : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<Shaped>& t) {
        // The fields cover each kind that the test's table expects, and a new one needs a row
        // there as well.
        t.Field("flag", &Shaped::flag)
            .Field("count", &Shaped::count)
            .Field("speed", &Shaped::speed, platform::FieldRange<float>{0.0f, 10.0f})
            .Field("label", &Shaped::label)
            .Field("mood", &Shaped::mood)
            .Field("plain", &Shaped::plain)
            .Field("tint", &Shaped::tint)
            .Field("turn", &Shaped::turn)
            .Field("data", &Shaped::data)
            .Field("target", &Shaped::target)
            .Field("partner", &Shaped::partner)
            .Field("points", &Shaped::points)
            .Field("pair", &Shaped::pair);
    }
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mood mood = Mood::Calm;
    Plain plain = Plain::A;
    glm::vec4 tint{1.0f};
    glm::quat turn{1, 0, 0, 0};
    // These three references share one template; what they point to, an asset, an object or a
    // component, must be told from the type argument.
    platform::Ref<ShapedAsset> data;
    platform::Ref<platform::SceneObject> target;
    platform::Ref<Shaped> partner;
    std::vector<glm::vec3> points;
    std::array<int, 2> pair{};
};

}  // namespace

template <>
struct platform::EnumNames<Mood> {
    // Each name carries its number. By position in the list, "Angry" would wrongly become 1
    // instead of 3.
    static EnumNameList List() { return {{0, "Calm"}, {3, "Angry"}}; }
};

PLATFORM_REGISTER_COMPONENT(Shaped, "Test.Shaped")

TEST(FieldShape, EachFieldTellsWhatItHolds) {
    using platform::FieldKind;
    const platform::TypeInfo* info = platform::TypeRegistry::Instance().Find("Test.Shaped");
    ASSERT_NE(info, nullptr);
    struct Case {
        const char* field;
        FieldKind kind;
    };
    for (const Case& c : {Case{"flag", FieldKind::Bool}, Case{"count", FieldKind::Integer},
                          Case{"speed", FieldKind::Number}, Case{"label", FieldKind::Text},
                          Case{"mood", FieldKind::Enumeration}, Case{"plain", FieldKind::Enumeration},
                          Case{"tint", FieldKind::Vector}, Case{"turn", FieldKind::Rotation},
                          Case{"data", FieldKind::Reference}, Case{"target", FieldKind::Reference},
                          Case{"partner", FieldKind::Reference}, Case{"points", FieldKind::List},
                          Case{"pair", FieldKind::List}}) {
        const platform::FieldInfo* f = info->FindField(c.field);
        // Stops the test at a missing field, since the next line reads through the pointer; the
        // streamed name tells which row failed.
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->shape.kind, c.kind) << c.field;
    }
    // A vector's shape also gives its length: glm::vec4 has 4 components.
    EXPECT_EQ(info->FindField("tint")->shape.components, 4);
    EXPECT_EQ(info->FindField("data")->shape.reference, platform::ReferenceKind::Asset);
    // Besides the kind of reference, the exact C++ type is kept, so a tool can offer only fitting
    // assets.
    EXPECT_EQ(info->FindField("data")->shape.target, std::type_index(typeid(ShapedAsset)));
    EXPECT_EQ(info->FindField("target")->shape.reference, platform::ReferenceKind::Object);
    EXPECT_EQ(info->FindField("partner")->shape.reference, platform::ReferenceKind::Component);
    // A list describes its elements by a nested shape: the vector of glm::vec3 is a List whose
    // element is a Vector with 3 components.
    const auto& points = info->FindField("points")->shape;
    ASSERT_NE(points.element, nullptr);
    EXPECT_EQ(points.element->kind, FieldKind::Vector);
    EXPECT_EQ(points.element->components, 3);
    // A fixed-size std::array is described as a list just like a std::vector.
    EXPECT_EQ(info->FindField("pair")->shape.element->kind, FieldKind::Integer);
    // Names only where the enumeration registers them.
    EXPECT_EQ(info->FindField("mood")->shape.names, (platform::EnumNameList{{0, "Calm"}, {3, "Angry"}}));
    // Without registered names the field is still an Enumeration, but a tool has only the number
    // to show.
    EXPECT_TRUE(info->FindField("plain")->shape.names.empty());
}
