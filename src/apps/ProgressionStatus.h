#pragma once

#include <cstdint>
#include <string>

namespace apps {

// Declared for progress events; no operation takes it.
enum class ProgressionStatus : int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
// The name as senders send it; a value outside the list is its number.
std::string Name(ProgressionStatus v);

}  // namespace apps
