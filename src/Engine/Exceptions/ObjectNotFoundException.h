#pragma once

#include "platform/core/Exceptions.h"

namespace Engine::Exceptions {

// A required object (a singleton's instance) does not exist in the loaded scenes.
PLATFORM_EXCEPTION(ObjectNotFoundException, platform::Exception)

}  // namespace Engine::Exceptions
