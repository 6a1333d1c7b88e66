#pragma once

#include "platform/core/Exceptions.h"

namespace apps::exception {

// Something of the ads and analytics integrations used before it was initialised.
PLATFORM_EXCEPTION(NonInitializedException, platform::Exception)

}  // namespace apps::exception
