/*
 * Tells gains from losses, since the reported amount has no sign.
 */
#pragma once

#include <cstdint>

namespace Engine::Coin {

enum class OperationType : int32_t { Add = 0, Minus = 1 };

}  // namespace Engine::Coin
