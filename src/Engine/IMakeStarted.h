#pragma once

namespace Engine {

// Starts the level (implemented by the game manager).
class IMakeStarted {
public:
    virtual ~IMakeStarted() = default;
    virtual void MakeStarted() = 0;
};

}  // namespace Engine
