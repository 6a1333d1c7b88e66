#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

// The smoothed frame time in the top-left corner of the screen.
class SandboxFrameTime : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<SandboxFrameTime>&) {}
    void OnFrame() override;
    void OnGui() override;

private:
    float smoothed_ = 0.0f;  // seconds
};

}  // namespace Examples
