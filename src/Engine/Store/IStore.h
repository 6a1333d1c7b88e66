/*
 * Interface of a store whose products are addressed by integer id, with an Allow query beside each
 * select, buy and reward action. Deselecting takes no id because at most one product is selected.
 */
#pragma once

#include <cstdint>

#include "Engine/Store/IProduct.h"
#include "Engine/Store/ProductStatue.h"

namespace Engine::Store {

// A fixed list of products that are unlocked (at no cost) and selected.
class IStore {
public:
    virtual ~IStore() = default;
    virtual bool DeselectProduct() = 0;
    // Store logs an id out of range and answers false here, but throws from AllowBuyProduct and
    // AllowRewardProduct.
    virtual bool AllowSelect(int32_t idProduct) = 0;
    virtual bool SelectProduct(int32_t idProduct) = 0;
    virtual bool AllowBuyProduct(int32_t idProduct) = 0;
    virtual bool BuyProduct(int32_t idProduct) = 0;
    virtual bool AllowRewardProduct(int32_t idProduct) = 0;
    virtual bool RewardProduct(int32_t idProduct) = 0;
    virtual int32_t GetTotalProducts() = 0;
    virtual int32_t GetIDSelectedProduct() = 0;
    virtual IProduct* GetProduct(int32_t idProduct) = 0;
    virtual ProductStatue GetProductState(int32_t idProduct) = 0;
};

}  // namespace Engine::Store
