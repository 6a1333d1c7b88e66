// The frame calls only the hooks a subsystem's type overrides, including
// those it inherits from a subsystem it derives from, and every hook when it
// cannot tell.

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "platform/core/Subsystem.h"
#include "platform/core/SubsystemHooks.h"

namespace {

using platform::SubsystemHook;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class LateOnly : public platform::Subsystem {
public:
    explicit LateOnly(platform::Runtime&) {}
    void OnLateFrame(float) override { Calls().push_back("late.late"); }
};

class Drawing : public platform::Subsystem {
public:
    explicit Drawing(platform::Runtime&) {}
    void OnRender() override { Calls().push_back(Name() + ".render"); }
    virtual std::string Name() const { return "drawing"; }
};

// Overrides nothing of the frame itself: the render hook comes from its base.
class DrawingLabels : public Drawing {
public:
    using Drawing::Drawing;
    std::string Name() const override { return "labels"; }
};

// Its override is private: it cannot be inspected, so it counts as present.
class Hidden : public platform::Subsystem {
public:
    explicit Hidden(platform::Runtime&) {}

private:
    void OnEndFrame() override { Calls().push_back("hidden.end"); }
};

constexpr uint8_t Bit(SubsystemHook h) { return static_cast<uint8_t>(h); }

static_assert(platform::SubsystemHooksOf<LateOnly>() == Bit(SubsystemHook::LateFrame));
static_assert(platform::SubsystemHooksOf<Drawing>() == Bit(SubsystemHook::Render));
static_assert(platform::SubsystemHooksOf<DrawingLabels>() == Bit(SubsystemHook::Render));
static_assert(platform::SubsystemHooksOf<Hidden>() == Bit(SubsystemHook::EndFrame));
static_assert(platform::SubsystemHooksOf<platform::Subsystem>() == 0);

class SubsystemHooksTest : public coretest::CoreTest {};

TEST_F(SubsystemHooksTest, EachSubsystemGetsTheHooksItsTypeHasWithProfilingOnOrOff) {
    LoadJson(R"({"objects": []})");
    Rt().GetSubsystem<LateOnly>();
    Rt().GetSubsystem<DrawingLabels>();
    Rt().GetSubsystem<Hidden>();
    for (bool profiling : {false, true}) {
        SCOPED_TRACE(profiling);
        Rt().SetProfiling(profiling);
        Calls().clear();
        Frame();
        EXPECT_EQ(Calls(), (std::vector<std::string>{"late.late", "labels.render", "hidden.end"}));
    }
}

}  // namespace
