#pragma once
// Shows the coin balance on a UI text label: shortened ("1.5K") when
// enabled, as a plain number after each change.

#include "Engine/Coin/ICoinsData.h"
#include "Engine/DI/Binding.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiText.h"

namespace Main::UI::Coin {

class TotalCoinsText : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<TotalCoinsText>& t) {
        t.Field("_textTotalCoins", &TotalCoinsText::_textTotalCoins);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    virtual void OnUpdateCoins(Engine::Coin::ParametersUpdate update);
    // The label written and subscribed on enable.
    void EnableBase();

    platform::Ref<platform::UiText> _textTotalCoins;
    Engine::DI::Binding<Engine::Coin::ICoinsData> m_CoinsInfo;

private:
    void Handle(Engine::Coin::ParametersUpdate update) { OnUpdateCoins(update); }
};

}  // namespace Main::UI::Coin
