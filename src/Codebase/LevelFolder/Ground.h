#pragma once

#include "platform/core/Behaviour.h"

namespace Codebase::LevelFolder {

// Marks a ground object.
class Ground : public platform::Behaviour {};

}  // namespace Codebase::LevelFolder
