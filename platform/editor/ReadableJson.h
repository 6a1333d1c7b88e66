#pragma once
// The readable form scene, template, level and asset files are saved in, so a
// diff of a saved file shows only what changed.
//
// Written against the file's previous text (a JsonLayout), every value equal
// to the one it replaces keeps its exact text, and a changed container keeps
// its shape (one line or one member per line) and the file's indentation.
// New containers follow the house style: arrays of numbers (vectors,
// colours) on one line, other containers on one line when that line fits in
// kLineWidth columns and nests at most two levels, else one member per line.
// Keys stay in the order they are held (ordered_json keeps the file's own).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::editor {

// [Limit: columns of a line the writer puts a new container on.]
inline constexpr size_t kLineWidth = 100;

// Where each value of a JSON text is, for writing it back unchanged.
class JsonLayout {
public:
    struct Span {
        size_t begin = 0, end = 0;  // byte offsets of the value's text
        std::vector<Span> items;    // array elements / object members in order
        std::vector<std::string> keys;  // object member names, parallel to items
    };
    // text must be valid JSON (parse it first).
    static JsonLayout Scan(std::string text, nlohmann::ordered_json value);
    const std::string& Text() const { return text_; }
    const nlohmann::ordered_json& Value() const { return value_; }
    const Span& Root() const { return root_; }
    // Spaces per nesting level seen in the text (2 when it has none).
    int IndentUnit() const { return indent_; }

private:
    std::string text_;
    nlohmann::ordered_json value_;
    Span root_;
    int indent_ = 2;
};

// Writes j; with previous, keeps the text of everything unchanged in it.
std::string WriteReadableJson(const nlohmann::ordered_json& j, const JsonLayout* previous = nullptr);

// Parses text keeping key order; throws DataFileError naming displayName.
nlohmann::ordered_json ParseOrderedJson(const std::string& text, const std::string& displayName);

// A float as the shortest decimal that reads back as the same float, so a
// value typed or dragged in a float field is written as "0.62", not
// "0.6200000047683716".
nlohmann::ordered_json FloatValue(float v);

}  // namespace platform::editor
