#pragma once

#include "platform/core/Behaviour.h"

namespace apps {

// On the helper object that survives scene loads: passes the application's
// pause (true) and resume (false) to the integrations.
class IntegrationHelper : public platform::Behaviour {
public:
    void OnAppPause(bool paused) override;
};

}  // namespace apps
