#pragma once

namespace Engine {

// A destruction hook.
class IDestroy {
public:
    virtual ~IDestroy() = default;
    virtual void OnDestroyed() = 0;
};

}  // namespace Engine
