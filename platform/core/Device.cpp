/*
 * Counts vibrations and stores the sleep timeout before calling any installed handler, which
 * therefore sees the new value.
 */
#include "platform/core/Device.h"

namespace platform {

void Device::Vibrate() {
    ++vibrations_;
    if (vibrationHandler_) vibrationHandler_();
}

void Device::SetSleepTimeout(int value) {
    sleepTimeout_ = value;
    if (sleepHandler_) sleepHandler_(value);
}

}  // namespace platform
