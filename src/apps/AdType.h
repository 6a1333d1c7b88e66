#pragma once

#include <cstdint>
#include <string>

namespace apps {

enum class AdType : int32_t { rewarded = 2, interstitial = 4 };
// The name as senders send it; a value outside the list is its number.
std::string Name(AdType v);

}  // namespace apps
