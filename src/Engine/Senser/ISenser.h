#pragma once

#include "platform/core/Callback.h"

namespace Engine::Senser {

// A saved on/off player setting that reports every change.
class ISenser {
public:
    virtual ~ISenser() = default;
    // Raised with the new value after each change.
    virtual platform::Callback<bool>& onSwitch() = 0;
    virtual bool isEnable() const = 0;
    virtual void SwitchEnable() = 0;
    virtual void SetEnable(bool enable) = 0;
};

}  // namespace Engine::Senser
