#pragma once

namespace Engine::DI {

// Implemented by whatever registers itself (or something it owns) in the
// container when the scene's injector asks it to.
class IDependency {
public:
    virtual ~IDependency() = default;
    virtual void Inject() = 0;
};

}  // namespace Engine::DI
