/*
 * Steps a runtime in fixed frames and compares a tweened object's position or scale with values
 * worked out by hand, then checks easing functions, curve evaluation and curves loaded from JSON.
 * A frame is 0.25 s, so a one-second linear move from x = 0 to 4 gains 1 per frame. SetUp loads
 * the object before each tween test, so every tween starts from the same place.
 */
#include <cmath>

#include "AnimationFixture.h"
#include "platform/animation/Curve.h"
#include "platform/animation/TweenSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"

using namespace platform;

namespace {

// Gives the JSON loader a component with a Curve to fill; the name passed to Field is the key used
// in the JSON.
class CurveHolder : public Behaviour {
public:
    static void Describe(TypeBuilder<CurveHolder>& t) { t.Field("curve", &CurveHolder::curve); }
    Curve curve;
};

class TweenTest : public animtest::AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        Load(R"({"name": "Block", "position": [0, 1, 0]})");
    }
    SceneObject& Block() { return Obj("Block"); }
};

}  // namespace

PLATFORM_REGISTER_COMPONENT(CurveHolder, "Test.CurveHolder")

TEST_F(TweenTest, AnEndlessLinearBackAndForthMoveIsWhereItShouldBeAtChosenTimes) {
    // One leg takes 4 frames and a round trip 8. After 5 frames (1.25 s) the move is a quarter of
    // the way back, at x = 3; the last 16 frames are two whole trips and leave x unchanged.
    TweenSystem::MoveLocal(Block(), {4, 1, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(TweenHandle::kEndless, LoopType::Yoyo);
    struct Sample {
        int frames;  // of 0.25 s since the previous sample
        float x;
    };
    for (const Sample s : {Sample{1, 1.0f}, Sample{2, 3.0f}, Sample{2, 3.0f}, Sample{1, 2.0f}, Sample{2, 0.0f},
                           Sample{1, 1.0f}, Sample{16, 1.0f}}) {
        Frames(s.frames);
        EXPECT_NEAR(Block().Node().LocalPosition().x, s.x, 1e-5f) << "at " << rt->GetTime().GameTime();
        EXPECT_FLOAT_EQ(Block().Node().LocalPosition().y, 1.0f);
    }
}

TEST_F(TweenTest, KillStopsItInPlaceWithoutCompleting) {
    int completed = 0;
    TweenHandle h = TweenSystem::MoveLocal(Block(), {4, 1, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    // Eight frames are 2 s, so a tween still running would have reached 4 and counted a
    // completion.
    Frames(8);
    EXPECT_NEAR(Block().Node().LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_EQ(completed, 0);
    h.Kill();  // a second kill of an ended tween does nothing
}

TEST_F(TweenTest, ACountedLoopCompletesOnceAtItsEnd) {
    int completed = 0;
    TweenSystem::ScaleTo(Block(), {3, 3, 3}, 0.5f).SetEase(Ease::OutBack).SetLoops(3, LoopType::Restart).OnComplete([&] {
        ++completed;
    });
    Frames(1);  // a quarter into the first loop: OutBack overshoots past linear
    EXPECT_GT(Block().Node().LocalScale().x, 1.0f + 2.0f * 0.5f);
    // One frame before and five here make 1.5 s, the length of all three loops.
    Frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Block().Node().LocalScale(), glm::vec3(3.0f));
    Frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ATweenEndsWithItsTargetAndRunsInGameTime) {
    TweenHandle h = TweenSystem::MoveLocal(Block(), {4, 1, 0}, 1.0f).SetEase(Ease::Linear);
    // At time scale 0 these four frames add no game time; at scale 1 they would finish the move.
    rt->GetTime().SetTimeScale(0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(Block().Node().LocalPosition().x, 0.0f);
    rt->GetTime().SetTimeScale(1.0f);
    rt->Destroy(Block());
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(rt->GetSubsystem<TweenSystem>().ActiveCount(), 0u);
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndKeepTheirShape) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::OutBack, Ease::InOutSine}) {
        EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-6f);
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);
    Ease parsed;
    EXPECT_TRUE(EaseFromName("OutBack", parsed));
    EXPECT_EQ(parsed, Ease::OutBack);
    EXPECT_FALSE(EaseFromName("Bouncy", parsed));
}

TEST(Curve, GivesKeyValuesAtKeysHermiteBetweenAndHoldsOutside) {
    // Flat tangents: a smoothstep from 1 to 3 between t = 0 and 2, then a line up to 5 at t = 4.
    Curve c({{0, 1, 0, 0}, {2, 3, 0, 1}, {4, 5, 1, 0}});
    struct Case {
        float t, v;
    };
    // At t = 0.5 the first segment is a quarter done: 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the
    // rise of 2. Times -1 and 9 lie outside the keys and take the end values.
    for (const Case k : {Case{-1, 1}, Case{0, 1}, Case{1, 2}, Case{0.5f, 1 + 2 * 0.15625f}, Case{2, 3}, Case{3, 4},
                         Case{4, 5}, Case{9, 5}}) {
        EXPECT_NEAR(c.Evaluate(k.t), k.v, 1e-5f) << k.t;
    }
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(Curve().Evaluate(3), 0.0f);
    EXPECT_NEAR(Curve::Linear(0, 1, 10, 2).Evaluate(5), 1.5f, 1e-6f);
}

TEST_F(TweenTest, CurvesLoadFromComponentFieldsAndBadKeysNameTheirPath) {
    // Keys may be arrays or objects and need not be in time order; the short form [0, 1] gives
    // only time and value.
    Load(R"({"name": "H", "components": [{"type": "Test.CurveHolder", "curve": {"keys": [[2, 3, 0, 1], [0, 1], {"time": 4, "value": 5, "inTangent": 1}]}}]})");
    const Curve& c = Obj("H").FindComponent<CurveHolder>()->curve;
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0.0f);  // sorted on load
    EXPECT_NEAR(c.Evaluate(3), 4.0f, 1e-5f);
    try {
        // A curve may also be a bare array of keys. The bad value sits in the key at index 1,
        // which the error path must name.
        Load(R"({"name": "H", "components": [{"type": "Test.CurveHolder", "curve": [[0, 1], [1, "x"]]}]})");
        FAIL() << "no error";
    } catch (const DataFileError& e) {
        EXPECT_NE(e.JsonPath().find("curve/1"), std::string::npos) << e.JsonPath();
    }
}
