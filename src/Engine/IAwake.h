#pragma once

namespace Engine {

// The creation hook of a data asset, run once when the engine first loads it.
class IAwake {
public:
    virtual ~IAwake() = default;
    virtual void Awake() = 0;
};

}  // namespace Engine
