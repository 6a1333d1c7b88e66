#pragma once

#include <cstdint>

namespace Engine::Store {

enum class ProductStatue : int32_t {
    // Not yet known: the start value of products and their tiles.
    Non = -1,
    // Bought and currently selected.
    Selected = 0,
    Bought = 1,
    // Locked, can be bought.
    ForBuy = 2,
};

}  // namespace Engine::Store
