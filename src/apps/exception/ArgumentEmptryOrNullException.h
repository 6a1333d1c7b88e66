#pragma once

#include "platform/core/Exceptions.h"

namespace apps::exception {

// An ads request without a placement name, or a simulator without a key.
PLATFORM_EXCEPTION(ArgumentEmptryOrNullException, platform::ArgumentException)

}  // namespace apps::exception
