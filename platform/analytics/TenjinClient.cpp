/*
 * Gives the app store's text for call records; a value other than GooglePlay reads "unspecified".
 */
#include "platform/analytics/TenjinClient.h"

namespace platform {

const char* Name(TenjinAppStore v) { return v == TenjinAppStore::GooglePlay ? "google play" : "unspecified"; }

}  // namespace platform
