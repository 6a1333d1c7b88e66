/*
 * Parses JSON text and quotes JSON values in short form for messages. A file is read whole, parsed
 * and then measured for nesting, and a failure at any of these steps is thrown as DataFileError
 * under the display name. The nesting check keeps its own stack because it runs before the depth
 * is known, while the preview may recurse since it stops after a few levels.
 */
#include "platform/core/JsonFile.h"

#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {
// Library messages may quote the offending token; keep them short.
constexpr size_t kMaxLibraryMessage = 200;

std::string Cut(std::string text, size_t maxChars) {
    if (text.size() > maxChars) {
        // The dots count toward the limit: 10 characters cut to 8 keep 5 and gain 3.
        text.resize(maxChars > 3 ? maxChars - 3 : 0);
        text += "...";
    }
    return text;
}

// Appends a preview of j to out while budget lasts; false once it ran out.
bool AppendPreview(const nlohmann::json& j, std::string& out, size_t budget, size_t depth) {
    auto room = [&] { return out.size() < budget; };
    if (j.is_array() || j.is_object()) {
        const bool isObject = j.is_object();
        out += isObject ? '{' : '[';
        // The top value has depth 0, so four levels are opened and a fifth shows as [...], which
        // bounds the recursion. An empty container still prints as [].
        if (depth >= 4 && !j.empty()) {
            out += "...";
        } else {
            bool first = true;
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (!room()) return false;
                if (!first) out += ", ";
                first = false;
                if (isObject) out += nlohmann::json(it.key()).dump() + ": ";
                if (!AppendPreview(it.value(), out, budget, depth + 1)) return false;
            }
        }
        out += isObject ? '}' : ']';
        return room();
    }
    // Scalars are short, except strings: quote at most the budget of one.
    if (j.is_string()) {
        out += nlohmann::json(Cut(j.get_ref<const std::string&>(), budget)).dump();
    } else {
        out += j.dump();
    }
    return room();
}
}  // namespace

nlohmann::json ParseJsonText(const std::string& text, const std::string& displayName) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataFileError(displayName, "", "invalid JSON: " + Cut(e.what(), kMaxLibraryMessage));
    }
    CheckJsonNesting(j, displayName);
    return j;
}

nlohmann::json ReadJsonFile(const std::string& path, const std::string& displayName) {
    const std::string name = displayName.empty() ? path : displayName;
    // Binary mode keeps the bytes as they are, so the parser's position matches the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataFileError(name, "", "file not found or unreadable");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseJsonText(ss.str(), name);
}

bool JsonNestingFits(const nlohmann::json& j) {
    // Containers still to visit, with their depth (the top value is depth 1).
    std::vector<std::pair<const nlohmann::json*, size_t>> stack{{&j, 1}};
    while (!stack.empty()) {
        const auto [v, depth] = stack.back();
        stack.pop_back();
        if (!v->is_structured()) continue;
        if (depth > kMaxJsonNesting) return false;
        for (const auto& child : *v)
            if (child.is_structured()) stack.emplace_back(&child, depth + 1);
    }
    return true;
}

void CheckJsonNesting(const nlohmann::json& j, const std::string& displayName) {
    if (!JsonNestingFits(j))
        throw DataFileError(displayName, "",
                            "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels");
}

std::string JsonPreview(const nlohmann::json& j, size_t maxChars) {
    std::string out;
    // AppendPreview checks the budget between pieces and can overrun it, so the result is cut once
    // more. With maxChars 60, a string of 100 letters is first cut to 60, grows to 62 with its
    // quotes, and ends as the opening quote, 56 letters and the dots.
    if (!AppendPreview(j, out, maxChars, 0) || out.size() > maxChars) out = Cut(std::move(out), maxChars);
    return out;
}

}  // namespace platform
