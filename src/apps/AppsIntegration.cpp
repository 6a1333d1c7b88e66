/*
 * Builds the integrations that the settings switch on and keeps them for the run. A start-up hook
 * loads the settings and leads to Initialize, which ties the clean-up to the runtime, makes the
 * helper object, then hands the ad maker to ADSManager and the event senders to EventsLogger.
 * Shared pointers in s_Applications own these objects, while the pause list only watches them.
 * Shutdown empties both lists and clears the started flag, so that a later run can start again.
 */
#include "apps/AppsIntegration.h"

#include "apps/ADSDebugger.h"
#include "apps/ADSManager.h"
#include "apps/ADSSimulator.h"
#include "apps/AppsLog.h"
#include "apps/EventsDebug.h"
#include "apps/EventsLogger.h"
#include "apps/IntegrationHelper.h"
#include "apps/TenjinManager.h"
#include "apps/analytics/AppMetricaEvents.h"
#include "apps/analytics/GameAnalyticsEvents.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/Subsystem.h"

namespace apps {

namespace {
// Lives as long as the runtime the integrations were started in.
class IntegrationsOfThisRun : public platform::Subsystem {
public:
    explicit IntegrationsOfThisRun(platform::Runtime&) {}
    // The integration state is static and would otherwise carry over into the next runtime of the
    // same process.
    ~IntegrationsOfThisRun() override { AppsIntegration::Shutdown(); }
};
}  // namespace

const AppsSettings* AppsIntegration::LoadSettings() {
    return platform::Runtime::Current().Assets().LoadResource<AppsSettings>(s_AppSettingsName);
}

void AppsIntegration::AutoInitialize() {
    const AppsSettings* settings = LoadSettings();
    // Missing settings are reported by Initialize.
    if (!settings || settings->autoInitialize) Initialize(settings);
}

void AppsIntegration::Initialize() { Initialize(LoadSettings()); }

void AppsIntegration::Initialize(const AppsSettings* settings) {
    // Comes before the null check, so once started, even a call with missing settings returns
    // quietly.
    if (_isInited) return;
    if (!settings) throw platform::NullReferenceException("AppsSettings not found in resource folder!");

    platform::Runtime& rt = platform::Runtime::Current();
    // Requested before anything is built, so that Shutdown still runs at the end of the runtime if
    // a later step throws.
    rt.GetSubsystem<IntegrationsOfThisRun>();
    platform::SceneObject& helper = rt.CreateObject("Integrations Helper");
    helper.AddComponent<IntegrationHelper>();
    rt.KeepAcrossLoads(helper);
    _objectHelper = &helper;

    if (settings->integrateADS) {
        std::shared_ptr<IADS> maker;
        const ADSInfo& ads = settings->adsInfo;
        switch (settings->showADSType) {
            case ShowADSType::Simulator:
                maker = std::make_shared<ADSSimulator>("####### Simulator ######", ads.useBanner, ads.useInterstitial,
                                                       ads.useRewardedVideo);
                break;
            case ShowADSType::Debug: maker = std::make_shared<ADSDebugger>("####### Debuger ######", true); break;
            // Non lands here, as would a value without a case: the ads facade still gets a maker,
            // an ADSDebugger built with false.
            default: maker = std::make_shared<ADSDebugger>("####### Debuger ######", false); break;
        }
        ADSManager::Initialize(maker, true, ads.showInterstitialEvery);
        // A shared_ptr<void> keeps the deleter of the concrete type, so unrelated integration
        // types can share one owning list.
        s_Applications.push_back(maker);
    }
    if (settings->integrateTenjin) {
        auto tenjin = std::make_shared<TenjinManager>(settings->tenjinApiKey);
        EventsLogger::AddEvent(tenjin);
        s_ApplicationsPause.push_back(tenjin);
        s_Applications.push_back(tenjin);
    }
    if (settings->integrateGameAnalytics) {
        auto ga = std::make_shared<analytics::GameAnalyticsEvents>();
        EventsLogger::AddEvent(ga);
        s_Applications.push_back(ga);
    }
    if (settings->integrateAppMetrica) {
        auto metrica = std::make_shared<analytics::AppMetricaEvents>(settings->appMetricaInfo);
        EventsLogger::AddEvent(metrica);
        s_ApplicationsPause.push_back(metrica);
        s_Applications.push_back(metrica);
    }
    if (settings->debugMode) {
        auto debug = std::make_shared<EventsDebug>();
        EventsLogger::AddEvent(debug);
        s_Applications.push_back(debug);
    }
    WriteLog("The apps is initialized...");
    // Set last, so isInited reports true only after every enabled step has succeeded.
    _isInited = true;
}

void AppsIntegration::ApplicationPaused(bool pause) {
    // Iterating over a copy lets a target change the list during its call. Locking keeps each
    // target alive for that call and skips those already destroyed.
    const auto targets = s_ApplicationsPause;
    for (const auto& weak : targets)
        if (auto target = weak.lock()) target->ApplicationPaused(pause);
}

void AppsIntegration::Shutdown() {
    EventsLogger::Shutdown();
    ADSManager::Shutdown();
    TenjinManager::ResetTrackingState();
    s_ApplicationsPause.clear();
    s_Applications.clear();
    _objectHelper = nullptr;
    _isInited = false;
}

}  // namespace apps

namespace {
// The game's runtimes start the integrations after their first scene.
[[maybe_unused]] const bool s_appsAtStartup = platform::Application::RegisterRuntimeSetup(
    [](platform::Runtime& runtime, const platform::ApplicationOptions&) {
        // Registration happens during static initialisation, before there is a run to load
        // settings from, so the work is deferred twice: to the runtime's setup, then to its
        // start-up hook.
        runtime.AddStartupHook([](platform::Runtime&) { apps::AppsIntegration::AutoInitialize(); });
    });
}  // namespace
