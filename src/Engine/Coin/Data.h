#pragma once

#include <cstdint>

#include "platform/core/TypeBuilder.h"

namespace Engine::Coin {

// The saved coin balance.
struct Data {
    int32_t totalCoins = 0;
    static void Describe(platform::TypeBuilder<Data>& t) { t.Field("totalCoins", &Data::totalCoins); }
};

}  // namespace Engine::Coin
