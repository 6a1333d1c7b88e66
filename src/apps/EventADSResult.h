#pragma once

#include <cstdint>
#include <string>

namespace apps {

enum class EventADSResult : int32_t {
    not_available = 0,
    success = 1,
    start = 2,
    clicked = 3,
    fail = 4,
    watched = 5,
    cancel = 6
};
// The name as senders send it; a value outside the list is its number.
std::string Name(EventADSResult v);

}  // namespace apps
