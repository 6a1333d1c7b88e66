#pragma once
// The small enumerations of the ads subsystem. Senders send their names as
// text, so the names are spelled exactly; a value outside the list is named
// by its number.

#include <cstdint>
#include <string>

namespace apps {

enum class AdType : int32_t { rewarded = 2, interstitial = 4 };
// Declared for ad makers; no operation takes it.
enum class BannerPosition : int32_t { TOP = 1, BOTTOM = 2 };
// Which ad maker start-up creates.
enum class ShowADSType : int32_t { Simulator = 0, Debug = 1, Non = 2 };
enum class EventADSName : int32_t { video_ads_available = 0, video_ads_started = 1, video_ads_watch = 2 };
enum class EventADSResult : int32_t {
    not_available = 0,
    success = 1,
    start = 2,
    clicked = 3,
    fail = 4,
    watched = 5,
    cancel = 6
};

std::string Name(AdType v);
std::string Name(BannerPosition v);
std::string Name(ShowADSType v);
std::string Name(EventADSName v);
std::string Name(EventADSResult v);

}  // namespace apps
