#pragma once

#include "platform/core/Exceptions.h"

namespace Template::CharSystem::Exceptions {

// A kit object was used before it was set up (WakeUp, Reset).
PLATFORM_EXCEPTION(NonIntializedException, platform::Exception)

}  // namespace Template::CharSystem::Exceptions
