/*
 * Builds the directory part of each save path and makes sure it exists.
 */
#include "Data/ObjectSaver.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"

namespace Data {

std::string ObjectSaver::GetSavingPathDirectory() {
    const std::string directory = platform::Runtime::Current().PersistentDataPath() + "/data/";
    std::error_code ec;
    // An existing directory is not an error, so only the error code tells failure apart.
    std::filesystem::create_directories(directory, ec);
    if (ec) throw platform::SaveDataError(directory, "cannot create the directory: " + ec.message());
    return directory;
}

}  // namespace Data
