#pragma once

namespace Engine {

// Marks a data asset.
class IAsset {
public:
    virtual ~IAsset() = default;
};

}  // namespace Engine
