#pragma once

#include "platform/core/Behaviour.h"

namespace Examples {

// Three blue debug rows on the left: whether a level is playing, lost, won.
class ScreenShowExample : public platform::Behaviour {
public:
    void OnGui() override;
};

}  // namespace Examples
