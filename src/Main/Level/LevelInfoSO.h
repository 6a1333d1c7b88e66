#pragma once

#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace Main::Level {

// Identifies one level; it has no fields of its own.
class LevelInfoSO : public platform::Asset {};

}  // namespace Main::Level
