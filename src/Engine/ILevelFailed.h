#pragma once

namespace Engine {

// Told when a level is lost.
class ILevelFailed {
public:
    virtual ~ILevelFailed() = default;
    virtual void LevelFailed() = 0;
};

}  // namespace Engine
