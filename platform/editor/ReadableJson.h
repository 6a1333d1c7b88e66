#pragma once
// The readable form scene, template and asset files are saved in, so a diff
// of a saved file shows only what changed: one-space indentation, keys in
// the order they are held (ordered_json keeps the file's own order), arrays
// of numbers (vectors, colours) on one line, UTF-8 kept as is, a final
// newline. Writing what a parse of such a file gives returns the same bytes.

#include <string>

#include <nlohmann/json.hpp>

namespace platform::editor {

std::string WriteReadableJson(const nlohmann::ordered_json& j);

// Parses text keeping key order; throws DataFileError naming displayName.
nlohmann::ordered_json ParseOrderedJson(const std::string& text, const std::string& displayName);

// A float as the shortest decimal that reads back as the same float, so a
// value typed or dragged in a float field is written as "0.62", not
// "0.6200000047683716".
nlohmann::ordered_json FloatValue(float v);

}  // namespace platform::editor
