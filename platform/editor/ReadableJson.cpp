#include "platform/editor/ReadableJson.h"

#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/JsonFile.h"

namespace platform::editor {

namespace {

bool IsNumberRow(const nlohmann::ordered_json& j) {
    if (!j.is_array() || j.empty()) return false;
    for (const auto& e : j)
        if (!e.is_number()) return false;
    return true;
}

void Write(const nlohmann::ordered_json& j, int depth, std::string& out) {
    const auto indent = [&](int d) { out.append(static_cast<size_t>(d), ' '); };
    if (j.is_object() && !j.empty()) {
        out += "{\n";
        size_t i = 0;
        for (auto it = j.begin(); it != j.end(); ++it, ++i) {
            indent(depth + 1);
            out += nlohmann::ordered_json(it.key()).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
            out += ": ";
            Write(it.value(), depth + 1, out);
            if (i + 1 < j.size()) out += ',';
            out += '\n';
        }
        indent(depth);
        out += '}';
        return;
    }
    if (j.is_array() && !j.empty() && !IsNumberRow(j)) {
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            indent(depth + 1);
            Write(j[i], depth + 1, out);
            if (i + 1 < j.size()) out += ',';
            out += '\n';
        }
        indent(depth);
        out += ']';
        return;
    }
    if (IsNumberRow(j)) {
        out += '[';
        for (size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            out += j[i].dump();
        }
        out += ']';
        return;
    }
    out += j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string WriteReadableJson(const nlohmann::ordered_json& j) {
    std::string out;
    Write(j, 0, out);
    out += '\n';
    return out;
}

nlohmann::ordered_json ParseOrderedJson(const std::string& text, const std::string& displayName) {
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw DataFileError(displayName, "", std::string("invalid JSON: ") + e.what());
    }
    // Same nesting limit as every other reader of data files.
    CheckJsonNesting(nlohmann::json::parse(text), displayName);
    return j;
}

nlohmann::ordered_json FloatValue(float v) {
    if (!std::isfinite(v)) return 0;
    if (v == std::trunc(v) && std::fabs(v) < 1e9f) return static_cast<int64_t>(v);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::stod(std::string(buf, r.ptr));
}

}  // namespace platform::editor
