#pragma once
// Reads a JSON file; a missing or unparsable file throws DataFileError
// naming the file (and the parser's position).

#include <string>

#include <nlohmann/json.hpp>

namespace platform {

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName = {});
nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName);

}  // namespace platform
