#pragma once

#include <cstdint>
#include <string>

namespace apps {

// Which ad maker start-up creates.
enum class ShowADSType : int32_t { Simulator = 0, Debug = 1, Non = 2 };
// The name as senders send it; a value outside the list is its number.
std::string Name(ShowADSType v);

}  // namespace apps
