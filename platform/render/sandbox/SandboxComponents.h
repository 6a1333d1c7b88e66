#pragma once
// Small components of the sandbox scene, which shows a newcomer that the
// engine runs: agents walk to the clicked point, a UI button counts clicks,
// a GUI label shows the frame time.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace platform {

class UiButton;
class UiText;

// A press that is not on the UI sends every navigation agent to the point
// of the ground plane (y = groundHeight) under the pointer, in a loose ring.
class SandboxClickMover : public Behaviour {
public:
    static void Describe(TypeBuilder<SandboxClickMover>& t) {
        t.Field("groundHeight", &SandboxClickMover::groundHeight_).Field("spread", &SandboxClickMover::spread_);
    }
    void OnFrame() override;
    int Moves() const { return moves_; }

private:
    float groundHeight_ = 0.0f;
    float spread_ = 1.2f;  // world units between agents at the goal
    int moves_ = 0;
};

// Counts the clicks of a button on a label: "Clicks: N".
class SandboxClickCounter : public Behaviour {
public:
    static void Describe(TypeBuilder<SandboxClickCounter>& t);
    void OnStart() override;
    int Count() const { return count_; }

private:
    void Increment();
    Ref<UiButton> button_;
    Ref<UiText> label_;
    int count_ = 0;
};

// The smoothed frame time in the top-left corner of the screen.
class SandboxFrameTime : public Behaviour {
public:
    static void Describe(TypeBuilder<SandboxFrameTime>&) {}
    void OnFrame() override;
    void OnGui() override;

private:
    float smoothed_ = 0.0f;  // seconds
};

}  // namespace platform
