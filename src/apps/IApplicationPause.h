#pragma once

namespace apps {

// Integrations that follow the application to the background and back.
class IApplicationPause {
public:
    virtual ~IApplicationPause() = default;
    // true: gone to the background; false: back in the foreground.
    virtual void ApplicationPaused(bool pauseStatus) = 0;
};

}  // namespace apps
