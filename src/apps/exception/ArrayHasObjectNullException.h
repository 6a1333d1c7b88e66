#pragma once

#include "platform/core/Exceptions.h"

namespace apps::exception {

// A list of senders with an absent entry.
PLATFORM_EXCEPTION(ArrayHasObjectNullException, platform::ArgumentNullException)

}  // namespace apps::exception
