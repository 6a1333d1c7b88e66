#pragma once

#include <cstdint>
#include <string>

namespace apps {

// Declared for ad makers; no operation takes it.
enum class BannerPosition : int32_t { TOP = 1, BOTTOM = 2 };
// The name as senders send it; a value outside the list is its number.
std::string Name(BannerPosition v);

}  // namespace apps
