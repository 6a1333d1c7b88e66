#pragma once

namespace Engine {

// Told when a build of the game is made.
class IBuild {
public:
    virtual ~IBuild() = default;
    virtual void OnBuild() = 0;
};

}  // namespace Engine
