#pragma once

#include "platform/core/Exceptions.h"

namespace apps::exception {

// A second initialisation of something that is initialised once.
PLATFORM_EXCEPTION(ReinitializedException, platform::Exception)

}  // namespace apps::exception
