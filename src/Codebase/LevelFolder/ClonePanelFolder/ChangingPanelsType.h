#pragma once

#include <cstdint>

namespace Codebase::LevelFolder::ClonePanelFolder {

enum class ChangingPanelsType : int32_t {
    Multiplication = 0,
    Division = 1,
    Addition = 2,
    Subtraction = 3,
};

}  // namespace Codebase::LevelFolder::ClonePanelFolder
