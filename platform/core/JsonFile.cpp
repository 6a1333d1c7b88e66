#include "platform/core/JsonFile.h"

#include <fstream>
#include <sstream>

#include "platform/core/Exceptions.h"

namespace platform {

nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataFileError(displayName, "", std::string("invalid JSON: ") + e.what());
    }
}

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName) {
    const std::string name = displayName.empty() ? path : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(name, "", "file not found or unreadable");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), name);
}

}  // namespace platform
