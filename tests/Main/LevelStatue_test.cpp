/*
 * Checks that each level state sets the shared input switch before it calls its listeners. One
 * listener joins all three channels and notes which call arrived and how the switch stood at that
 * moment, so a single recorded line proves both the order and the channel. The switch and the
 * channels outlive a case, so each case sets the switch first and leaves the channels at its end.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/GameStatue.h"
#include "Engine/Input/ControllerInputs.h"
#include "Main/LevelStatueCompleted.h"
#include "Main/LevelStatueFailed.h"
#include "Main/LevelStatueStarted.h"

using Engine::Input::ControllerInputs;

namespace {

// Listens to all three fan-outs and notes the input switch as each call sees it.
struct AllStates : Engine::ILevelStarted, Engine::ILevelFailed, Engine::ILevelCompleted, Engine::DI::TrackedObject {
    std::vector<std::string> calls;
    // The switch is read inside the call; reading it after Start() could not show which came
    // first.
    void Note(const char* what) { calls.push_back(std::string(what) + (ControllerInputs::s_EnableInputs ? " input on" : " input off")); }
    void LevelStarted() override { Note("started"); }
    void LevelFailed() override { Note("failed"); }
    void LevelCompleted() override { Note("completed"); }

    void Join() {
        Engine::GameStatue<Engine::ILevelStarted>::Subscribe(this);
        Engine::GameStatue<Engine::ILevelFailed>::Subscribe(this);
        Engine::GameStatue<Engine::ILevelCompleted>::Subscribe(this);
    }
    // Must undo each Join, because the listener lives for one case only and the channels live on.
    void Leave() {
        Engine::GameStatue<Engine::ILevelStarted>::Unsubscribe(this);
        Engine::GameStatue<Engine::ILevelFailed>::Unsubscribe(this);
        Engine::GameStatue<Engine::ILevelCompleted>::Unsubscribe(this);
    }
};

}  // namespace

TEST(LevelStatue, EachStateSetsTheInputSwitchThenRaisesOnlyItsOwnChannel) {
    struct Case {
        // A factory, so that the state is made after the listener has joined and the switch is
        // set.
        std::function<std::unique_ptr<Engine::IGameStatue>()> make;
        bool inputBefore;
        std::string call;
        bool inputAfter;
    };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<Main::LevelStatueStarted>(); }, false, "started input on", true},
        {[] { return std::make_unique<Main::LevelStatueFailed>(); }, true, "failed input off", false},
        {[] { return std::make_unique<Main::LevelStatueCompleted>(); }, true, "completed input off", false},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.call);
        AllStates listener;
        listener.Join();
        // Each case starts from the opposite of the value it expects, so a state that left the
        // switch alone would fail.
        ControllerInputs::s_EnableInputs = tc.inputBefore;
        auto statue = tc.make();
        statue->Start();
        statue->End();  // empty in every state
        EXPECT_EQ(ControllerInputs::s_EnableInputs, tc.inputAfter);
        // Compared after End(), so exactly one entry also shows that End() raised nothing.
        EXPECT_EQ(listener.calls, (std::vector<std::string>{tc.call}));
        listener.Leave();
    }
    // Leaves input off for whatever test runs next in this process.
    ControllerInputs::s_EnableInputs = false;
}
