/*
 * Turns game events into Tenjin calls, mostly by packing the details into the event name. The
 * constructor connects first, which sets the client that the event methods use without a null
 * check. A return to the foreground runs the same connection again, and the tracking state is
 * shared by all instances.
 */
#include "apps/TenjinManager.h"

#include <algorithm>

#include "platform/analytics/AnalyticsClients.h"
#include "platform/core/Runtime.h"

namespace apps {

TenjinManager::TenjinManager(std::string key) : _key(std::move(key)) { TenjinConnect(); }

void TenjinManager::TenjinConnect() {
    // The client must be set before any event is sent; the store type is set before connecting.
    Instance = platform::Runtime::Current().GetSubsystem<platform::AnalyticsClients>().TenjinInstance(_key);
    Instance->SetAppStoreType(platform::TenjinAppStore::GooglePlay);
    Instance->Connect();
    s_TrackingState = TrackingState::Authorized;
    // Runs on reconnections too, so the callback must tolerate repeated calls; an empty one is
    // skipped.
    if (CompletionTracking) CompletionTracking(s_TrackingState);
}

void TenjinManager::ApplicationPaused(bool pauseStatus) {
    if (!pauseStatus) TenjinConnect();
}

void TenjinManager::CustomEvent(const std::string& eventName) {
    std::string name = eventName;
    // Removes every colon: "shop:open:gold" is sent as "shopopengold".
    name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
    Instance->SendEvent(name);
}

// The parameters are dropped; only the name is sent.
void TenjinManager::CustomEvent(const std::string& eventName, const platform::AnalyticsParameters&) {
    CustomEvent(eventName);
}

void TenjinManager::SessionEvent(const std::string& sessionName, SessionStatue statue) {
    Instance->SendEvent(sessionName, Name(statue));
}

void TenjinManager::ProgressStartedEvent(const ProgressStartInfo& info) {
    Instance->SendEvent("LevelStarte" + std::to_string(info.playerLevel));
}
void TenjinManager::ProgressFailedEvent(const ProgressFailedInfo& info) {
    Instance->SendEvent("LevelFailed" + std::to_string(info.playerLevel));
}
void TenjinManager::ProgressCompletedEvent(const ProgressCompletedInfo& info) {
    Instance->SendEvent("LevelConmpleted" + std::to_string(info.playerLevel));
}

void TenjinManager::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    Instance->SendEvent("Error" + Name(severity) + ", " + message);
}

void TenjinManager::IAPEvent(InAppInfo info) {
    // The record's Quantity text is not used: one unit per purchase.
    Instance->Transaction(info.InAppID, info.Currency, 1, info.Price, std::nullopt, info.Receipt,
                          info.SignatureAndTransactionID);
}

void TenjinManager::AdEvent(EventADSName eventADSName, AdType adType, const std::string& placement,
                            EventADSResult result) {
    // Other results send nothing, so an ad counts once, at its start.
    if (result == EventADSResult::start) Instance->SendEvent(Name(eventADSName) + Name(adType) + placement);
}

}  // namespace apps
