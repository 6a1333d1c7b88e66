#pragma once

namespace Engine {

// Ends the level as lost; the first outcome of a level wins.
class IMakeFailed {
public:
    virtual ~IMakeFailed() = default;
    virtual void MakeFailed() = 0;
};

}  // namespace Engine
