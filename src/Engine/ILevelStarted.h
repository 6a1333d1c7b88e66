#pragma once

namespace Engine {

// Told when a level starts.
class ILevelStarted {
public:
    virtual ~ILevelStarted() = default;
    virtual void LevelStarted() = 0;
};

}  // namespace Engine
