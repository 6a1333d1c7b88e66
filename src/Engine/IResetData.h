#pragma once

namespace Engine {

// Sets the asset's record id and resets its record to the defaults (editor use).
class IResetData {
public:
    virtual ~IResetData() = default;
    virtual void ResetData(int idData) = 0;
};

}  // namespace Engine
