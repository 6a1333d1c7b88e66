#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/TypeBuilder.h"

namespace Engine::Store {

// The saved store record.
struct StoreData {
    // Index of the selected product, -1 when none.
    int32_t idSelectedProduct = -1;
    // One flag per product, by index: bought.
    std::vector<bool> isBoughtProducts;

    static void Describe(platform::TypeBuilder<StoreData>& t) {
        t.Field("idSelectedProduct", &StoreData::idSelectedProduct).Field("isBoughtProducts", &StoreData::isBoughtProducts);
    }
};

}  // namespace Engine::Store
