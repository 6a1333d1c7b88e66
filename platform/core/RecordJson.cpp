/*
 * Parses JSON text for the header's templates by passing it to ParseJsonText.
 */
#include "platform/core/RecordJson.h"

#include "platform/core/JsonFile.h"

namespace platform {

nlohmann::json RecordJson::ParseText(const std::string& text, const std::string& source) {
    return ParseJsonText(text, source);
}

}  // namespace platform
