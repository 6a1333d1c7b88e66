#pragma once
// Switches each ads and analytics integration on or off and carries their
// settings. Shipped as the resource "AppsSettings"; the game only reads it.

#include <string>

#include "apps/ShowADSType.h"
#include "apps/ADSInfo.h"
#include "apps/analytics/AppMetricaInfo.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeRegistry.h"

namespace apps {

class AppsSettings : public platform::Asset {
public:
    static void Describe(platform::TypeBuilder<AppsSettings>& t) {
        t.Field("autoInitialize", &AppsSettings::autoInitialize);
        t.Field("integrateADS", &AppsSettings::integrateADS);
        t.Field("showADSType", &AppsSettings::showADSType);
        t.Field("adsInfo", &AppsSettings::adsInfo);
        t.Field("integrateGameAnalytics", &AppsSettings::integrateGameAnalytics);
        t.Field("integrateAppMetrica", &AppsSettings::integrateAppMetrica);
        t.Field("appMetricaInfo", &AppsSettings::appMetricaInfo);
        t.Field("integrateTenjin", &AppsSettings::integrateTenjin);
        t.Field("tenjinApiKey", &AppsSettings::tenjinApiKey);
        t.Field("debugMode", &AppsSettings::debugMode);
    }

    // Checks the values that choose what start-up builds; a bad one fails
    // naming the file and the field.
    void ReadJson(const nlohmann::json& j, platform::LoadContext& ctx) override;

    bool autoInitialize = true;
    bool integrateADS = false;
    ShowADSType showADSType = ShowADSType::Simulator;
    ADSInfo adsInfo;
    bool integrateGameAnalytics = true;
    bool integrateAppMetrica = true;
    analytics::AppMetricaInfo appMetricaInfo;
    bool integrateTenjin = true;
    // Secret: 32 upper-case letters and digits; never logged, masked in outboxes.
    std::string tenjinApiKey;
    // Adds the sender that writes every event to the engine's log.
    bool debugMode = true;
};

}  // namespace apps
