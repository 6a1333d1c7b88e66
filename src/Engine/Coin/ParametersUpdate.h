#pragma once

#include <cstdint>

#include "Engine/Coin/OperationType.h"

namespace Engine::Coin {

// A change of the coin balance.
struct ParametersUpdate {
    // Balance after the change.
    int32_t total = 0;
    // Size of the change, always positive.
    int32_t amount = 0;
    OperationType operation = OperationType::Add;
};

}  // namespace Engine::Coin
