/*
 * Masks a secret for a call record: "abcdef" becomes "**cdef", while "abcd" becomes "****".
 */
#include "platform/analytics/AnalyticsCallSink.h"

namespace platform {

std::string MaskSecret(const std::string& secret) {
    // A secret of exactly four characters falls in the fully starred case; otherwise the tail kept
    // would be the whole of it.
    constexpr size_t kShown = 4;
    if (secret.size() <= kShown) return std::string(secret.size(), '*');
    return std::string(secret.size() - kShown, '*') + secret.substr(secret.size() - kShown);
}

}  // namespace platform
