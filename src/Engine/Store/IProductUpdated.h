#pragma once

#include "Engine/Store/IProduct.h"
#include "Engine/Store/ProductStatue.h"

namespace Engine::Store {

// Told of every selection change of a store.
class IProductUpdated {
public:
    virtual ~IProductUpdated() = default;
    virtual void OnProductUpdated(IProduct* product, ProductStatue statue) = 0;
};

}  // namespace Engine::Store
