#pragma once

#include <cstdint>
#include <string>

namespace apps {

enum class ErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
// The name as senders send it; a value outside the list is its number.
std::string Name(ErrorSeverity v);

}  // namespace apps
