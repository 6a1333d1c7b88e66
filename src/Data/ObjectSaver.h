#pragma once
// Where saved records live: <persistent data directory>/data/<record type
// name><key>.json. The record type name is the one registered for the type
// (for example "Main.Level.LevelsData+Data").

#include <string>

#include "platform/core/TypeRegistry.h"

namespace Data {

class ObjectSaver {
public:
    // Creates the data directory when it is missing (checked on every call).
    template <class T>
    static std::string GetSavingPathFile(const std::string& savingId) {
        return GetSavingPathDirectory() + platform::TypeRegistry::NameOf<T>() + savingId + ".json";
    }
    // The data directory, with its trailing slash; created when missing.
    static std::string GetSavingPathDirectory();
};

}  // namespace Data
