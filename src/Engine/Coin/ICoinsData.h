#pragma once

#include <cstdint>

#include "Engine/Coin/ParametersUpdate.h"
#include "platform/core/Callback.h"

namespace Engine::Coin {

// The player's coin balance.
class ICoinsData {
public:
    virtual ~ICoinsData() = default;
    virtual int32_t totalCoins() const = 0;
    // Raised after every saved change.
    virtual platform::Callback<ParametersUpdate>& onUpdate() = 0;
    // amount <= 0: argument error, nothing changes.
    virtual void AddCoins(int32_t amount) = 0;
    // amount <= 0 or above the balance: ignored without a word.
    virtual void RemoveCoins(int32_t amount) = 0;
};

}  // namespace Engine::Coin
