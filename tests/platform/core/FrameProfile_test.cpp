// Frame profiling: off it records nothing; on, each part of the frame and
// each subsystem's hooks are timed into the right slot.

#include <chrono>
#include <thread>

#include "CoreFixture.h"
#include "platform/core/Subsystem.h"

namespace {

using namespace std::chrono_literals;

// Sleeps in its late-frame hook so its share is unmistakable.
class SlowLateSubsystem : public platform::Subsystem {
public:
    explicit SlowLateSubsystem(platform::Runtime&) {}
    void OnLateFrame(float) override { std::this_thread::sleep_for(2ms); }
};

class SlowPhysicsSubsystem : public platform::Subsystem {
public:
    explicit SlowPhysicsSubsystem(platform::Runtime&) {}
    void OnPhysicsStep(float) override { std::this_thread::sleep_for(1ms); }
};

class SlowFrame : public platform::Behaviour {
public:
    void OnFrame() override { std::this_thread::sleep_for(3ms); }
};

// Does "one second" of its own work whenever asked (a stand-in for a query
// that brings the subsystem up to date), and asks itself while rendering
// when told to.
class EagerSubsystem : public platform::Subsystem {
public:
    explicit EagerSubsystem(platform::Runtime& rt) : rt_(rt) {}
    void Work() { rt_.CountOutsideHooks(*this, 1.0); }
    void OnRender() override {
        if (workWhileRendering) Work();
    }
    bool workWhileRendering = false;

private:
    platform::Runtime& rt_;
};

// Asks the eager subsystem from its own late-frame hook.
class AskingSubsystem : public platform::Subsystem {
public:
    explicit AskingSubsystem(platform::Runtime& rt) : rt_(rt) {}
    void OnLateFrame(float) override {
        if (ask) rt_.GetSubsystem<EagerSubsystem>().Work();
    }
    bool ask = false;

private:
    platform::Runtime& rt_;
};

class AsksInItsFrame : public platform::Behaviour {
public:
    void OnFrame() override { GetRuntime().GetSubsystem<EagerSubsystem>().Work(); }
};

class FrameProfileTest : public coretest::CoreTest {};

TEST_F(FrameProfileTest, IsOffByDefaultAndRecordsNothing) {
    LoadJson(R"({"objects": []})");
    Rt().GetSubsystem<SlowLateSubsystem>();
    Frame();
    EXPECT_FALSE(Rt().IsProfiling());
    EXPECT_EQ(Rt().LastFrameProfile().total, 0.0);
    EXPECT_EQ(Rt().LastFrameSeconds<SlowLateSubsystem>(), 0.0);
}

TEST_F(FrameProfileTest, TimesEachPartAndEachSubsystemIntoItsOwnSlot) {
    LoadJson(R"({"objects": []})");
    Rt().CreateObject("Slow").AddComponent<SlowFrame>();
    Rt().GetSubsystem<SlowLateSubsystem>();
    Rt().GetSubsystem<SlowPhysicsSubsystem>();
    Rt().SetProfiling(true);
    Frame();  // first frame: starts
    Rt().Step(0.02f);  // exactly one fixed step

    const platform::FrameProfile& p = Rt().LastFrameProfile();
    const double late = Rt().LastFrameSeconds<SlowLateSubsystem>();
    const double physics = Rt().LastFrameSeconds<SlowPhysicsSubsystem>();
    EXPECT_GE(p.frameMoments, 0.003);
    EXPECT_GE(late, 0.002);
    EXPECT_GE(physics, 0.001);
    constexpr double kRounding = 1e-9;  // the sums add in different orders (s)
    EXPECT_GE(p.subsystems + kRounding, late + physics);
    EXPECT_GE(p.total + kRounding, p.frameMoments + p.subsystems);
    // Sleeps only give lower bounds; an empty pass is far below a 1 ms sleep.
    EXPECT_LT(p.physicsMoments, physics) << "no behaviour has a physics-step moment";
}

TEST_F(FrameProfileTest, WorkASubsystemIsAskedForOutsideItsHooksCountsInItsShare) {
    LoadJson(R"({"objects": []})");
    auto& eager = Rt().GetSubsystem<EagerSubsystem>();
    auto& asking = Rt().GetSubsystem<AskingSubsystem>();
    auto& behaviour = Rt().CreateObject("Asks").AddComponent<AsksInItsFrame>();
    Rt().SetProfiling(true);
    Frame();
    EXPECT_GE(Rt().LastFrameSeconds<EagerSubsystem>(), 1.0) << "asked by a behaviour";

    // Asked from another subsystem's hook: the second leaves that one's share.
    behaviour.SetEnabled(false);
    asking.ask = true;
    Frame();
    EXPECT_GE(Rt().LastFrameSeconds<EagerSubsystem>(), 1.0);
    EXPECT_LT(Rt().LastFrameSeconds<AskingSubsystem>(), -0.5);

    // Asked inside its own hook: timed there already, not counted twice.
    asking.ask = false;
    eager.workWhileRendering = true;
    Frame();
    EXPECT_LT(Rt().LastFrameSeconds<EagerSubsystem>(), 0.5);

    Rt().SetProfiling(false);
    const double lastProfiled = Rt().LastFrameSeconds<EagerSubsystem>();
    behaviour.SetEnabled(true);
    Frame();
    EXPECT_EQ(Rt().LastFrameSeconds<EagerSubsystem>(), lastProfiled) << "nothing counted while not profiling";
}

TEST_F(FrameProfileTest, EachFrameStartsFromZero) {
    LoadJson(R"({"objects": []})");
    auto& slow = Rt().CreateObject("Slow").AddComponent<SlowFrame>();
    Rt().SetProfiling(true);
    Frame(2);
    const double slowFrame = Rt().LastFrameProfile().frameMoments;
    EXPECT_GE(slowFrame, 0.003);
    slow.SetEnabled(false);
    Frame();
    EXPECT_LT(Rt().LastFrameProfile().frameMoments, slowFrame) << "the last frame's time, not a running sum";
    EXPECT_EQ(Rt().LastFrameSeconds<SlowPhysicsSubsystem>(), 0.0) << "a subsystem that does not exist";
}

}  // namespace
