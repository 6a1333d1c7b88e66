/*
 * Limits the configured values, then plays the whole script as one routine. Run suspends at each
 * wait, so the count and the done flag change over time, and the flag is set only after the tail
 * has passed.
 */
#include "Main/Sound/SoundCueDemo.h"

#include <algorithm>
#include <string>

#include "Engine/Input/ControllerInputs.h"
#include "Main/LevelStatueCompleted.h"
#include "Main/LevelStatueFailed.h"
#include "Main/Sound/SoundCue.h"
#include "platform/core/Runtime.h"

namespace Main::Sound {

void SoundCueDemo::OnStart() {
    _interval = std::clamp(_interval, 0.02f, 5.0f);
    _rounds = std::clamp(_rounds, 1, 100);
    _tail = std::clamp(_tail, 0.0f, 10.0f);
    StartRoutine(Run());
}

platform::Routine SoundCueDemo::Run() {
    constexpr SoundMoment battle[] = {SoundMoment::PowerStep, SoundMoment::PanelGain,   SoundMoment::PanelLoss,
                                      SoundMoment::ObstacleHit, SoundMoment::FightBlow, SoundMoment::HubStrike};
    co_await platform::Wait(_interval);
    for (int32_t round = 0; round < _rounds; ++round) {
        for (SoundMoment m : battle) {
            SoundCue::Raise(m);
            // Counts moments raised, not sounds heard. Two rounds of six and the two level ends
            // make 14.
            ++_raised;
            co_await platform::Wait(_interval);
        }
    }
    // The real end-of-level states; the pointer stays usable afterwards.
    const bool inputs = Engine::Input::ControllerInputs::s_EnableInputs;
    Main::LevelStatueCompleted().Start();
    ++_raised;
    // The longer of the two wins: an interval of 0.25 still waits 1.6 seconds, an interval of 3
    // waits 3.
    co_await platform::Wait(std::max(_interval, 1.6f));  // the jingle's length
    Main::LevelStatueFailed().Start();
    ++_raised;
    // Both Start calls set the flag to false; restoring the earlier value also leaves input off if
    // it was off before.
    Engine::Input::ControllerInputs::s_EnableInputs = inputs;
    GetRuntime().GetLog().Info("SoundCueDemo: " + std::to_string(_raised) + " moments raised");
    co_await platform::Wait(_tail);
    _done = true;
    if (_quitWhenDone) GetRuntime().RequestQuit();
}

}  // namespace Main::Sound

PLATFORM_REGISTER_COMPONENT(Main::Sound::SoundCueDemo, "Main.Sound.SoundCueDemo")
