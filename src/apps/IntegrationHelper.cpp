/*
 * Forwards the engine's pause callback to the integrations and registers the component under its
 * text name.
 */
#include "apps/IntegrationHelper.h"

#include "apps/AppsIntegration.h"
#include "platform/core/TypeRegistry.h"

namespace apps {

void IntegrationHelper::OnAppPause(bool paused) { AppsIntegration::ApplicationPaused(paused); }

}  // namespace apps

PLATFORM_REGISTER_COMPONENT(apps::IntegrationHelper, "apps.IntegrationHelper")
