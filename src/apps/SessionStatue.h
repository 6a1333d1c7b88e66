#pragma once

#include <cstdint>
#include <string>

namespace apps {

enum class SessionStatue : int32_t { Started = 0, Completed = 1 };
// The name as senders send it; a value outside the list is its number.
std::string Name(SessionStatue v);

}  // namespace apps
