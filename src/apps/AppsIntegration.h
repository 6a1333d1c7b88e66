#pragma once
// Starts the ads and analytics integrations once per run, from the
// "AppsSettings" resource: the ad maker behind the ads facade, the analytics
// and attribution senders of the event logger, and a helper object that
// survives scene loads and forwards the application's pause and resume.
// The game's runtime runs AutoInitialize from its start-up hook, after the
// first scene's components are created and enabled. Everything it made ends
// with that runtime.

#include <memory>
#include <string>
#include <vector>

#include "apps/AppsSettings.h"
#include "apps/IApplicationPause.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace apps {

class AppsIntegration {
public:
    static inline const std::string s_AppSettingsName = "AppsSettings";

    // Loads the settings; starts the integrations when autoInitialize is on.
    static void AutoInitialize();
    // Loads the settings and starts the integrations whatever autoInitialize says.
    static void Initialize();
    // Once per run; a second call does nothing. Missing settings raise the
    // null-reference error "AppsSettings not found in resource folder!". An
    // error in a step ends the start-up there, steps done staying done.
    static void Initialize(const AppsSettings* settings);
    // Tells every pause-aware integration, in the order added.
    static void ApplicationPaused(bool pause);

    static bool isInited() { return _isInited; }
    // The "Integrations Helper" object; null before start-up.
    static platform::SceneObject* objectHelper() { return _objectHelper.Get(); }

    // Ends what start-up made (its runtime is ending) so a new run starts afresh.
    static void Shutdown();

private:
    static const AppsSettings* LoadSettings();

    // Owns every integration object start-up created, for the rest of the run.
    static inline std::vector<std::shared_ptr<void>> s_Applications;
    static inline std::vector<std::weak_ptr<IApplicationPause>> s_ApplicationsPause;
    static inline bool _isInited = false;
    static inline platform::Ref<platform::SceneObject> _objectHelper;
};

}  // namespace apps
