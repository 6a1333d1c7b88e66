#pragma once

#include <string>

namespace Engine {

// A data asset with a saved record.
class IData {
public:
    virtual ~IData() = default;
    // Key of the record, inside its file and in the file's name.
    virtual std::string GetKey() const = 0;
    virtual void SaveData() = 0;
};

}  // namespace Engine
