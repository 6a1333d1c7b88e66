/*
 * Keeps each setting as one raw JSON record in the process's save store. Nothing is cached: every
 * call builds the path from the current runtime and goes to the store, and a SaveDataError raised
 * there reaches the caller.
 */
#include "platform/save/Preferences.h"

#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"

namespace platform {

namespace {
// A stored value of the wrong kind reads as missing, so a setting written
// as text never breaks a reader of numbers.
template <class T>
T Read(const std::string& key, const T& fallback) {
    const std::optional<nlohmann::json> j = SaveData::Store().LoadJson(key, Preferences::FilePath());
    if (!j) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return j->is_string() ? j->get<std::string>() : fallback;
    } else {
        if (!j->is_number_integer()) return fallback;
        // The range is tested in 64 bits before narrowing: 3000000000 is a whole number but
        // exceeds INT32_MAX, so the fallback is returned.
        const int64_t v = j->get<int64_t>();
        return v < INT32_MIN || v > INT32_MAX ? fallback : static_cast<T>(v);
    }
}
}  // namespace

std::string Preferences::FilePath() { return Runtime::Current().PersistentDataPath() + "/" + kFileName; }

// Tests presence, not kind: a key holding text answers true here while GetInt still gives its
// fallback.
bool Preferences::HasKey(const std::string& key) { return SaveData::Store().LoadJson(key, FilePath()).has_value(); }

int32_t Preferences::GetInt(const std::string& key, int32_t fallback) { return Read<int32_t>(key, fallback); }

void Preferences::SetInt(const std::string& key, int32_t value) { SaveData::Store().SaveJson(key, value, FilePath()); }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    return Read<std::string>(key, fallback);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    SaveData::Store().SaveJson(key, value, FilePath());
}

}  // namespace platform
