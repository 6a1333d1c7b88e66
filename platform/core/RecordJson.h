#pragma once
// JSON reading and writing of plain records registered with
// PLATFORM_REGISTER_RECORD: write compact JSON text, or overwrite an existing
// record's fields from JSON text (fields missing from the text keep their
// values).

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/FieldTraits.h"
#include "platform/core/TypeRegistry.h"

namespace platform {

class RecordJson {
public:
    template <class T>
    static std::string ToText(const T& record) {
        nlohmann::json j;
        FieldTraits<T>::Write(record, j);
        return j.dump();
    }
    template <class T>
    static nlohmann::json ToJson(const T& record) {
        nlohmann::json j;
        FieldTraits<T>::Write(record, j);
        return j;
    }
    // Throws DataFileError naming source and the field path on bad input.
    template <class T>
    static void Overwrite(const std::string& text, T& record, const std::string& source = "<json>") {
        OverwriteFromJson(ParseText(text, source), record, source);
    }
    template <class T>
    static void OverwriteFromJson(const nlohmann::json& j, T& record, const std::string& source = "<json>") {
        LoadContext ctx(nullptr, source);
        FieldTraits<T>::Read(record, j, ctx);
        ctx.RunDeferred();
    }

private:
    static nlohmann::json ParseText(const std::string& text, const std::string& source);
};

}  // namespace platform
