#pragma once
// Text conversion of plain records (types registered as records). Never
// throws, whatever fails (the text, the record's own copy, the log): an
// error is a warning "Error: <message>" in the runtime's log, or on
// standard error when no runtime is running.

#include <cstdio>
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
    static bool JsonToObject(T& obectConvert, const std::string& contents) noexcept {
        try {
            T copy = obectConvert;
            platform::RecordJson::Overwrite(contents, copy);
            obectConvert = std::move(copy);
            return true;
        } catch (const std::exception& e) {
            Warn(e.what());
        } catch (...) {
            Warn(kUnknown);
        }
        return false;
    }

    // Compact JSON text of the record's fields, or "{ }" on error.
    template <class T>
    static std::string ObjectToJson(const T& obectConvert) noexcept {
        try {
            return platform::RecordJson::ToText(obectConvert);
        } catch (const std::exception& e) {
            Warn(e.what());
        } catch (...) {
            Warn(kUnknown);
        }
        return Empty();
    }

private:
    static constexpr const char* kUnknown = "an error that is not a standard exception";

    // "{ }" (short enough for the small-string buffer: building it cannot fail).
    static std::string Empty() noexcept { return "{ }"; }

    static void Warn(const char* message) noexcept {
        try {
            if (auto* rt = platform::Runtime::CurrentOrNull()) {
                rt->GetLog().Warning(std::string("Error: ") + message);
                return;
            }
        } catch (...) {
            // The log itself failed: fall through to standard error.
        }
        std::fprintf(stderr, "Error: %s\n", message);
    }
};

}  // namespace Engine::utility
