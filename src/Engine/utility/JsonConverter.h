#pragma once
// Text conversion of plain records (types registered as records). Never
// throws: an error is logged as a warning "Error: <message>".

#include <exception>
#include <string>

#include "platform/core/RecordJson.h"
#include "platform/core/Runtime.h"

namespace Engine::utility {

class JsonConverter {
public:
    // Overwrites the fields of obectConvert named in contents; on error the
    // object is left as it was and false is returned.
    template <class T>
    static bool JsonToObject(T& obectConvert, const std::string& contents) {
        try {
            T copy = obectConvert;
            platform::RecordJson::Overwrite(contents, copy);
            obectConvert = std::move(copy);
            return true;
        } catch (const std::exception& e) {
            Warn(e);
            return false;
        }
    }

    // Compact JSON text of the record's fields, or "{ }" on error.
    template <class T>
    static std::string ObjectToJson(const T& obectConvert) {
        try {
            return platform::RecordJson::ToText(obectConvert);
        } catch (const std::exception& e) {
            Warn(e);
            return "{ }";
        }
    }

private:
    static void Warn(const std::exception& e) {
        if (auto* rt = platform::Runtime::CurrentOrNull()) rt->GetLog().Warning(std::string("Error: ") + e.what());
    }
};

}  // namespace Engine::utility
