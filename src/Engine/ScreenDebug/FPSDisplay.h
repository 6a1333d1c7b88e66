#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Engine::ScreenDebug {

// Frame time and rate in the top row of the screen, smoothed over frames.
class FPSDisplay : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<FPSDisplay>&) {}

    void OnFrame() override;
    void OnGui() override;

    // "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
    static std::string FormatText(float deltaTime);
    // Smoothed frame time, in seconds; 0 before the first frame.
    float deltaTime = 0.0f;
};

}  // namespace Engine::ScreenDebug
