#pragma once

namespace Engine {

// Told when a level is won.
class ILevelCompleted {
public:
    virtual ~ILevelCompleted() = default;
    virtual void LevelCompleted() = 0;
};

}  // namespace Engine
