#pragma once
// Where saved records live: <persistent data directory>/data/<record type
// name><key>.json. The record type name is the one registered for the type
// (for example "Main.Level.LevelsData+Data").

#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/save/SaveStore.h"

namespace Data {

class ObjectSaver {
public:
    // Creates the data directory when it is missing (checked on every call).
    template <class T>
    static std::string GetSavingPathFile(const std::string& savingId) {
        return GetSavingPathDirectory() + platform::TypeRegistry::NameOf<T>() + savingId + ".json";
    }
    // The record saved under key in the file of record type FileType (the
    // record's own type unless a saved file says otherwise); fallback when
    // the file or the key is missing.
    template <class T, class FileType = T>
    static T Load(const std::string& key, const T& fallback) {
        return platform::SaveData::LoadOrDefault(key, GetSavingPathFile<FileType>(key), fallback);
    }
    template <class T, class FileType = T>
    static void Save(const std::string& key, const T& record) {
        platform::SaveData::Save(key, record, GetSavingPathFile<FileType>(key));
    }
    // The data directory, with its trailing slash; created when missing.
    static std::string GetSavingPathDirectory();
};

}  // namespace Data
