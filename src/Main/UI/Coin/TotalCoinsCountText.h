#pragma once
// A balance label that counts up to a gain and jumps to a loss.

#include <memory>

#include "Engine/Coin/CoinsCounter.h"
#include "Main/UI/Coin/TotalCoinsText.h"

namespace Main::UI::Coin {

class TotalCoinsCountText : public TotalCoinsText {
public:
    static void Describe(platform::TypeBuilder<TotalCoinsCountText>& t) {
        t.Base<TotalCoinsText>()
            .Field("_timeCounting", &TotalCoinsCountText::_timeCounting)
            .Field("_smouth", &TotalCoinsCountText::_smouth);
    }

    void OnEnable() override;
    const Engine::Coin::CoinsCounter* Counter() const { return m_Counter.get(); }

protected:
    void OnUpdateCoins(Engine::Coin::ParametersUpdate update) override;

private:
    // Length of a count and time between its steps, seconds.
    float _timeCounting = 1.0f;
    float _smouth = 0.1f;
    std::shared_ptr<Engine::Coin::CoinsCounter> m_Counter;
};

}  // namespace Main::UI::Coin
