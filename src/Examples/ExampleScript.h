#pragma once
// Buttons of the ads and analytics scene: the three kinds of ad, a purchase
// report, custom events and scene numbers.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiInputField.h"

class ExampleScript : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ExampleScript>& t) {
        t.Field("inputField", &ExampleScript::inputField)
            .Method("ShowRewardedVideo", &ExampleScript::ShowRewardedVideo)
            .Method("ShowInterstitial", &ExampleScript::ShowInterstitial)
            .Method("ShowBanner", &ExampleScript::ShowBanner)
            .Method("HideBanner", &ExampleScript::HideBanner)
            .Method("BuyProduct", &ExampleScript::BuyProduct)
            .Method("SendEvent", static_cast<void (ExampleScript::*)()>(&ExampleScript::SendEvent))
            .Method("SendEvent", static_cast<void (ExampleScript::*)(const std::string&)>(&ExampleScript::SendEvent))
            .Method("LoadScene", &ExampleScript::LoadScene);
    }

    void ShowRewardedVideo();
    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    // Reports the "rmvads" purchase (1.99 US, held as a 32-bit float).
    void BuyProduct();
    // The input field's text as the event name.
    void SendEvent();
    void SendEvent(const std::string& eventName);
    // By build number.
    void LoadScene(int32_t index);

private:
    // The reward of the rewarded video.
    void OnCompletedRewardedVideo();

    platform::Ref<platform::UiInputField> inputField;
};
