#pragma once
// Small named settings of the application (whole numbers and texts), kept
// across runs in one save file, "<data directory>/preferences.json", through
// the process's save store (atomic writes). Each call reads or writes the
// file of the current runtime; a missing key answers the fallback.

#include <cstdint>
#include <string>

namespace platform {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.json";

    static bool HasKey(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t fallback = 0);
    static void SetInt(const std::string& key, int32_t value);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetString(const std::string& key, const std::string& value);

    // Where the preferences of the current runtime live.
    static std::string FilePath();
};

}  // namespace platform
