#pragma once
// The sandbox scene shows a newcomer that the engine runs: agents walk to
// the clicked point, a UI button counts clicks, a GUI label shows the frame
// time.

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

// A press that is not on the UI sends every navigation agent to the point
// of the ground plane (y = groundHeight) under the pointer, in a loose ring.
class SandboxClickMover : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SandboxClickMover>& t) {
        t.Field("groundHeight", &SandboxClickMover::groundHeight_).Field("spread", &SandboxClickMover::spread_);
    }
    void OnFrame() override;
    int Moves() const { return moves_; }

private:
    float groundHeight_ = 0.0f;  // world units
    float spread_ = 1.2f;        // world units between agents at the goal
    int moves_ = 0;
};

}  // namespace Examples
