#pragma once
// Reading data files (scenes, templates, data assets, save records, pointer
// scripts, settings). A missing, unparsable or too deeply nested file throws
// DataFileError naming the file (and the parser's position); so does any
// other error of the JSON library while parsing (a number out of range).

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {

// Deepest nesting of arrays and objects a data file may have [Limit: 128
// levels; a scene hierarchy of about 60 levels]. Checked once, right after
// parsing, so readers may recurse over a file that loaded.
inline constexpr size_t kMaxJsonNesting = 128;

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName = {});
nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName);

// True when j nests no deeper than kMaxJsonNesting. Iterative: safe on any depth.
bool JsonNestingFits(const nlohmann::json& j);
// Throws DataFileError for displayName when j nests too deeply.
void CheckJsonNesting(const nlohmann::json& j, const std::string& displayName);

// A short quote of a value for messages: at most maxChars characters, longer
// strings and containers cut with "...". Never walks more than it prints.
std::string JsonPreview(const nlohmann::json& j, size_t maxChars = 60);

}  // namespace platform
