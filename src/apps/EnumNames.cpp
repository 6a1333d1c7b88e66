/*
 * Turns the enumerations of ads and analytics into the text that senders write. Each Name overload
 * passes its table and the value of the table's first entry to NameOf, which does the lookup and
 * the fallback to a number. The order of a table must therefore follow the enum's values.
 */
#include <array>
#include <string_view>

#include "apps/AdType.h"
#include "apps/BannerPosition.h"
#include "apps/ErrorSeverity.h"
#include "apps/EventADSName.h"
#include "apps/EventADSResult.h"
#include "apps/ProgressionStatus.h"
#include "apps/SessionStatue.h"
#include "apps/ShowADSType.h"

namespace apps {

namespace {
// Names indexed by value from first; anything else is its number.
template <class E, size_t N>
std::string NameOf(E v, int32_t first, const std::array<std::string_view, N>& names) {
    // Widened to 64 bits so that subtracting first from the smallest 32-bit value cannot overflow.
    const auto i = static_cast<int64_t>(static_cast<int32_t>(v)) - first;
    // An empty entry marks a gap in the values. For AdType, 4 gives index 2 and "interstitial", 3
    // hits the gap and gives "3", and 7 is past the end and gives "7".
    if (i >= 0 && i < static_cast<int64_t>(N) && !names[static_cast<size_t>(i)].empty())
        return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(static_cast<int32_t>(v));
}
}  // namespace

std::string Name(AdType v) {
    return NameOf(v, 2, std::array<std::string_view, 3>{"rewarded", "", "interstitial"});
}
std::string Name(BannerPosition v) { return NameOf(v, 1, std::array<std::string_view, 2>{"TOP", "BOTTOM"}); }
std::string Name(ShowADSType v) {
    return NameOf(v, 0, std::array<std::string_view, 3>{"Simulator", "Debug", "Non"});
}
std::string Name(EventADSName v) {
    return NameOf(v, 0,
                  std::array<std::string_view, 3>{"video_ads_available", "video_ads_started", "video_ads_watch"});
}
std::string Name(EventADSResult v) {
    return NameOf(v, 0, std::array<std::string_view, 7>{"not_available", "success", "start", "clicked", "fail",
                                                         "watched", "cancel"});
}
std::string Name(SessionStatue v) { return NameOf(v, 0, std::array<std::string_view, 2>{"Started", "Completed"}); }
std::string Name(ErrorSeverity v) {
    return NameOf(v, 0,
                  std::array<std::string_view, 6>{"Undefined", "Debug", "Info", "Warning", "Error", "Critical"});
}
std::string Name(ProgressionStatus v) {
    return NameOf(v, 0, std::array<std::string_view, 4>{"Undefined", "Start", "Complete", "Fail"});
}

}  // namespace apps
