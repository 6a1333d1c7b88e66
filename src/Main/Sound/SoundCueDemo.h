#pragma once
// A scripted run of every sound moment, for listening to the sounds and for
// checking the sound path end to end: each battle moment is raised in turn
// through SoundCue, one every _interval seconds, for _rounds rounds; then
// the level is won and lost through the game states. With _quitWhenDone
// the run ends _tail seconds after the last moment, however fast frames go.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeBuilder.h"

namespace Main::Sound {

class SoundCueDemo : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SoundCueDemo>& t) {
        t.Field("_interval", &SoundCueDemo::_interval)
            .Field("_rounds", &SoundCueDemo::_rounds)
            .Field("_tail", &SoundCueDemo::_tail)
            .Field("_quitWhenDone", &SoundCueDemo::_quitWhenDone);
    }

    // Moments raised so far.
    int32_t Raised() const { return _raised; }
    bool IsDone() const { return _done; }

    void OnStart() override;

private:
    platform::Routine Run();

    // Seconds between two moments [Limit: 0.02..5].
    float _interval = 0.25f;
    // [Limit: 1..100]
    int32_t _rounds = 1;
    // Seconds from the last moment to the end of the run [Limit: 0..10].
    float _tail = 1.0f;
    bool _quitWhenDone = false;
    int32_t _raised = 0;
    bool _done = false;
};

}  // namespace Main::Sound
