// Files whose values load but would then hang, overflow or exhaust memory
// must fail at load naming file and field; values set at run time past the
// same limits are held to them. Each case only has to complete.

#include <climits>
#include <ostream>
#include <string>

#include "AnimationFixture.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ParticleBurst.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

using namespace platform;

namespace {

// One faulty input and the error expected for it. A null sceneObjects selects the controller asset
// called name; otherwise the text is loaded as a scene. The name is also the test's name, so it
// may hold only letters, digits and underscores.
struct BadFile {
    const char* name;  // controller asset under animation/limits/, or a scene's objects
    const char* sceneObjects;
    const char* path;
    const char* problem;
};
// Found by GoogleTest through the argument's namespace; failures then show the case's name and not
// the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

// Also used by the plain TEST_F cases below, which have no parameter and must not call GetParam.
class BadFileTest : public animtest::AnimationTest, public ::testing::WithParamInterface<BadFile> {};

// Counts event deliveries; the shortest-loop test uses the count as its measure of work done.
class PassCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<PassCounter>& t) { t.Method("OnStep", &PassCounter::OnStep); }
    void OnStep() { ++steps; }
    int steps = 0;
};

}  // namespace

PLATFORM_REGISTER_COMPONENT(PassCounter, "Test.PassCounter")

TEST_P(BadFileTest, FailsAtLoadNamingFileAndField) {
    const BadFile& c = GetParam();
    try {
        if (c.sceneObjects) {
            // The case supplies only the object, so its faults are all found below /objects/0.
            rt->LoadSceneFromJson("Limits", std::string(R"({"objects": [)") + c.sceneObjects + "]}", "Limits.json");
        } else {
            rt->Assets().Load(std::string("animation/limits/") + c.name);
        }
        // Leaves the test at once. An exception of another type is not caught here and fails the
        // test as well.
        FAIL() << "loaded";
    } catch (const DataFileError& e) {
        // Looks for part of the file name, because an asset's file may be reported with its folder
        // and ending.
        EXPECT_NE(e.File().find(c.sceneObjects ? "Limits.json" : c.name), std::string::npos) << e.File();
        // The path must match in full, while the problem text need only contain the expected
        // words.
        EXPECT_EQ(e.JsonPath(), c.path);
        EXPECT_NE(e.Problem().find(c.problem), std::string::npos) << e.Problem();
    }
}

// The values are readable JSON numbers, so only the range checks can refuse them: 2147483647 still
// fits an int, yet exceeds the 10000 allowed for a burst. Changing a limit in the loader means
// changing the quoted range here too.
INSTANTIATE_TEST_SUITE_P(
    Animation, BadFileTest,
    ::testing::Values(
        BadFile{"TinyLoopingClip", nullptr, "/clips/0/length", "must be in 0.001..3600"},
        BadFile{"HugeClip", nullptr, "/clips/0/length", "must be in 0.001..3600"},
        BadFile{"EventBeyondClip", nullptr, "/clips/0/events/0/time", "must be in 0..1"},
        BadFile{"EqualsHugeValue", nullptr, "/transitions/0/conditions/0/value", "-2147483648..2147483647"},
        BadFile{"EqualsFraction", nullptr, "/transitions/0/conditions/0/value", "whole number"},
        BadFile{"HugeIntDefault", nullptr, "/parameters/0/default", "-2147483648..2147483647"},
        BadFile{"HugeStateSpeed", nullptr, "/states/0/speed", "must be in -100..100"},
        BadFile{"HugeDuration", nullptr, "/transitions/0/duration", "must be in 0..3600"},
        BadFile{"NegativeDuration", nullptr, "/transitions/0/duration", "must be in 0..3600"},
        BadFile{"HugeExitTime", nullptr, "/transitions/0/exitTime", "must be in 0..1000"},
        BadFile{"KeyBeyondFloat", nullptr, "/clips/0/tracks/0/keys/0", "beyond the float range"},
        BadFile{"BurstCountMax", R"({"components": [{"type": "Platform.ParticleBurst", "count": 2147483647,
                 "playOnEnable": true}]})", "/objects/0/components/0/count", "must be in 0..10000"},
        BadFile{"BurstCountMillions", R"({"components": [{"type": "Platform.ParticleBurst", "count": 30000000,
                 "playOnEnable": true}]})", "/objects/0/components/0/count", "must be in 0..10000"},
        BadFile{"BurstCountNegative", R"({"components": [{"type": "Platform.ParticleBurst", "count": -1}]})",
                "/objects/0/components/0/count", "must be in 0..10000"},
        BadFile{"BurstLifetime", R"({"components": [{"type": "Platform.ParticleBurst", "lifetime": 1e30}]})",
                "/objects/0/components/0/lifetime", "must be in 0..60"},
        BadFile{"BurstSpeed", R"({"components": [{"type": "Platform.ParticleBurst", "speed": 1e300}]})",
                "/objects/0/components/0/speed", "must be in 0..1000"},
        BadFile{"AnimatorSpeed", R"({"components": [{"type": "Platform.Animator", "speed": 1e30}]})",
                "/objects/0/components/0/speed", "must be in -100..100"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// Unbounded, two factors of 100 would turn a frame of 0.25 s into 2500 s of clip time, which is
// 2,500,000 passes of a 1 ms clip, each with an event to deliver.
TEST_F(BadFileTest, TheShortestLoopStaysBoundedWhateverTheFrameOrSpeed) {
    // 1 ms looping clip with an event, played at the highest speeds.
    auto controller = std::make_unique<AnimationController>();
    LoadContext ctx(rt, "Shortest.json");
    controller->ReadJson(nlohmann::json::parse(R"({
        "parameters": [{"name": "Speed", "kind": "float", "default": 1}],
        "states": [{"name": "Idle", "clip": "Idle", "speed": 100, "speedParameter": "Speed"}],
        "clips": [{"name": "Idle", "length": 0.001, "loop": true, "events": [{"time": 0, "method": "OnStep"}]}]})"),
                         ctx);
    // The asset is adopted before the animator gets its pointer, so it is owned for as long as the
    // animator plays it.
    auto& asset = static_cast<AnimationController&>(rt->Assets().Adopt("Shortest", std::move(controller)));
    Load(R"({"name": "Model", "components": [{"type": "Platform.Animator", "speed": 100}, {"type": "Test.PassCounter"}]})");
    Animator& a = *Obj("Model").FindComponent<Animator>();
    a.SetController(&asset);
    PassCounter& counter = *Obj("Model").FindComponent<PassCounter>();
    // These values pass through SetFloat and not through the file checks. 3e38 is close to the
    // largest float, so multiplying it overflows to infinity; NaN fails every ordered comparison
    // and can slip through a plain range test.
    for (float speed : {1.0f, 3e38f, -3e38f, std::numeric_limits<float>::quiet_NaN()}) {
        a.SetFloat("Speed", speed);
        // The frame times are as hostile: a huge one, one near the float limit, infinity, and a
        // step backwards.
        for (float dt : {0.25f, 1e6f, 3e38f, std::numeric_limits<float>::infinity(), -1.0f}) a.Update(dt);
    }
    // The limit must not be met by dropping events altogether.
    EXPECT_GT(counter.steps, 0);
    // Four speeds times five frame times are 20 updates, each allowed its maximum number of
    // passes, plus one event to spare.
    EXPECT_LE(counter.steps, 4 * 5 * Animator::kMaxEventPassesPerUpdate + 1);
}

TEST_F(BadFileTest, IntParametersHoldEveryInt32AndCompareExactly) {
    Load(R"({"name": "Model", "components": [{"type": "Platform.Animator", "controller": {"asset": "animation/Character"}}],
             "children": [{"name": "Body"}]})");
    Animator& a = *Obj("Model").FindComponent<Animator>();
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; stored as a float it would
    // come back as 16777216. The two ends of the int range check the same at the extremes.
    for (int v : {INT_MAX, INT_MIN, 16777217, -16777217}) {
        // No frame runs in between, so the value is read back before any transition can act on it.
        a.SetInteger("Level", v);
        EXPECT_EQ(a.GetInteger("Level"), v);
    }
}
