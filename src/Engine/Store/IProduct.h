/*
 * Interface through which a store gives a product its owner and index, asks whether it may be
 * unlocked or selected, and tells it when that happens.
 */
#pragma once

#include <cstdint>

namespace Engine::Store {

class IStore;

// One product of a store.
class IProduct {
public:
    virtual ~IProduct() = default;
    virtual void Initialize(IStore* store, int32_t id) = 0;
    virtual bool AllowReward() = 0;
    virtual bool Reward() = 0;
    virtual bool Selected() = 0;
    virtual bool AllowSelect() = 0;
    virtual bool Deselect() = 0;
    virtual bool UpdateState() = 0;
};

}  // namespace Engine::Store
