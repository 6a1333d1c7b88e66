/*
 * Forwards button presses to the ad manager, the event logger and the scene catalog. The input
 * field works both ways: it supplies the name of a custom event and shows a text when a rewarded
 * video completes.
 */
#include "Examples/ExampleScript.h"

#include "apps/ADSManager.h"
#include "apps/EventsLogger.h"
#include "apps/InAppInfo.h"
#include "platform/core/SceneCatalog.h"
#include "platform/core/TypeRegistry.h"

void ExampleScript::ShowRewardedVideo() {
    // The callback can run after this component is gone, so it holds a Ref and resolves it when
    // called instead of capturing a raw this.
    apps::ADSManager::ShowRewardedVideo("Coins3X", [target = platform::Ref<ExampleScript>(this)] {
        if (ExampleScript* self = target.Get()) self->OnCompletedRewardedVideo();
    });
}

void ExampleScript::OnCompletedRewardedVideo() { inputField->SetText("OnCompletedRewardedVideo"); }

void ExampleScript::ShowInterstitial() { apps::ADSManager::ShowInterstitial("OnFinished"); }

void ExampleScript::ShowBanner() { apps::ADSManager::DisplayBanner(); }

void ExampleScript::HideBanner() { apps::ADSManager::HideBanner(); }

void ExampleScript::BuyProduct() {
    // The store's price is a 32-bit float; the report widens it as it is.
    const float price = 1.99f;
    // Widening keeps the float's rounding, so the report carries about 1.99000001 and not the
    // double nearest to 1.99.
    apps::EventsLogger::IAPEvent(apps::InAppInfo("rmvads", "US", static_cast<double>(price), "Removead"));
}

void ExampleScript::SendEvent() { SendEvent(inputField->Text()); }

void ExampleScript::SendEvent(const std::string& eventName) { apps::EventsLogger::CustomEvent(eventName); }

void ExampleScript::LoadScene(int32_t index) { platform::SceneCatalog::LoadScene(GetRuntime(), index); }

PLATFORM_REGISTER_COMPONENT(ExampleScript, "ExampleScript")
