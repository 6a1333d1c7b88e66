#pragma once
// The enumerations of analytics events; senders send their names as text.
// A value outside the list is named by its number.

#include <cstdint>
#include <string>

namespace apps {

enum class SessionStatue : int32_t { Started = 0, Completed = 1 };
enum class ErrorSeverity : int32_t { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };
// Declared for progress events; no operation takes it.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

std::string Name(SessionStatue v);
std::string Name(ErrorSeverity v);
std::string Name(ProgressionStatus v);

}  // namespace apps
