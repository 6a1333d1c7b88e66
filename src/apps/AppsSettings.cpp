/*
 * Fills the settings from JSON through the base class, then rejects values outside their allowed
 * ranges, and registers the asset and its two nested records by type name.
 */
#include "apps/AppsSettings.h"

#include <cmath>

#include "platform/core/LoadContext.h"

namespace apps {

void AppsSettings::ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) {
    Asset::ReadJson(j, ctx);
    // Compared as an integer because an enum variable can hold a number that has no enumerator.
    const auto type = static_cast<int32_t>(showADSType);
    if (type < 0 || type > 2) ctx.FailAt("/showADSType", "expected 0 (Simulator), 1 (Debug) or 2 (Non)");
    if (!std::isfinite(adsInfo.showInterstitialEvery))
        ctx.FailAt("/adsInfo/showInterstitialEvery", "expected a number of seconds");
    if (appMetricaInfo.SessionTimeoutSec < 0)
        ctx.FailAt("/appMetricaInfo/SessionTimeoutSec", "expected a whole number of seconds >= 0");
}

}  // namespace apps

PLATFORM_REGISTER_ASSET(apps::AppsSettings, "apps.AppsSettings")
PLATFORM_REGISTER_RECORD(apps::ADSInfo, "apps.ADSInfo")
PLATFORM_REGISTER_RECORD(apps::analytics::AppMetricaInfo, "apps.analytics.AppMetricaInfo")
