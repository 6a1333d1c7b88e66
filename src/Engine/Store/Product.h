#pragma once

#include "Engine/Store/IProduct.h"
#include "platform/core/Asset.h"

namespace Engine::Store {

// Base of the store's product assets.
class Product : public platform::Asset, public IProduct {};

}  // namespace Engine::Store
