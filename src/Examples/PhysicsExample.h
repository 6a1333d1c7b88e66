#pragma once

#include "platform/core/Behaviour.h"

namespace Examples {

// Each press (while pointer input is on) logs the box collider under the
// pointer, seen from the main camera, or an empty line when there is none.
class PhysicsExample : public platform::Behaviour {
public:
    void OnFrame() override;
};

}  // namespace Examples
