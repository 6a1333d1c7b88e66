#pragma once

namespace Engine {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    // True while the instance is set and alive.
    virtual bool isInited() const = 0;
};

}  // namespace Engine
