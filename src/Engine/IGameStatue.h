#pragma once

namespace Engine {

// One game state: begun by Start(), left by End().
class IGameStatue {
public:
    virtual ~IGameStatue() = default;
    virtual void Start() = 0;
    virtual void End() = 0;
};

}  // namespace Engine
