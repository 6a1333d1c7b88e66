#pragma once

#include <cstdint>

#include "platform/core/FieldShape.h"

namespace Codebase::LevelFolder::ClonePanelFolder {

enum class ChangingPanelsType : int32_t {
    Multiplication = 0,
    Division = 1,
    Addition = 2,
    Subtraction = 3,
};

}  // namespace Codebase::LevelFolder::ClonePanelFolder

// The names tools show for a panel's operation (files keep the number).
template <>
struct platform::EnumNames<Codebase::LevelFolder::ClonePanelFolder::ChangingPanelsType> {
    static EnumNameList List() { return {{0, "Multiplication"}, {1, "Division"}, {2, "Addition"}, {3, "Subtraction"}}; }
};
