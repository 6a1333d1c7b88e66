#pragma once

#include <cstdint>
#include <string>

namespace apps {

enum class EventADSName : int32_t { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };
// The name as senders send it; a value outside the list is its number.
std::string Name(EventADSName v);

}  // namespace apps
