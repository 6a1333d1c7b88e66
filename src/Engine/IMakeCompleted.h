#pragma once

namespace Engine {

// Ends the level as won; the first outcome of a level wins.
class IMakeCompleted {
public:
    virtual ~IMakeCompleted() = default;
    virtual void MakeCompleted() = 0;
};

}  // namespace Engine
