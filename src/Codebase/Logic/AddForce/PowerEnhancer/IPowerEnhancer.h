#pragma once

#include <cstdint>

#include "platform/core/Callback.h"

namespace Codebase::Logic::AddForce::PowerEnhancer {

// A hub's power growth: one event per growth step.
class IPowerEnhancer {
public:
    virtual ~IPowerEnhancer() = default;
    // The power to show and use (rounded half to even).
    virtual platform::Callback<int32_t>& ChangedPower() = 0;
    // The same step before rounding.
    virtual platform::Callback<float>& ChangedPowerFloat() = 0;
};

}  // namespace Codebase::Logic::AddForce::PowerEnhancer
