#pragma once

#include "platform/core/Exceptions.h"

namespace Engine::Exceptions {

// An object was used before its initialization.
PLATFORM_EXCEPTION(NonInitializeException, platform::Exception)

}  // namespace Engine::Exceptions
