#pragma once

namespace Engine {

// Checks the object's editor-set values.
class IValidate {
public:
    virtual ~IValidate() = default;
    virtual void Validate() = 0;
};

}  // namespace Engine
