#pragma once
// Pays 1000 coins for a won level and takes 500 for a lost one, logging the
// balance after each; logs every coin change.

#include <cstdint>

#include "Engine/Coin/ICoinsData.h"
#include "Engine/DI/Binding.h"
#include "Engine/ILevelCompleted.h"
#include "Engine/ILevelFailed.h"
#include "platform/core/Behaviour.h"
#include "platform/core/TypeBuilder.h"

namespace Examples {

class AddCoinsExample : public platform::Behaviour, public Engine::ILevelCompleted, public Engine::ILevelFailed {
public:
    static void Describe(platform::TypeBuilder<AddCoinsExample>& t) { t.Field("coinsTests", &AddCoinsExample::coinsTests); }

    static constexpr int32_t kWinCoins = 1000;
    static constexpr int32_t kLoseCoins = 500;

    void OnEnable() override;
    void OnDisable() override;
    void LevelCompleted() override;
    void LevelFailed() override;

    int32_t CoinsTests() const { return coinsTests; }

private:
    void OnCoinsUpdated(Engine::Coin::ParametersUpdate update);
    void LogTotal();

    Engine::DI::Binding<Engine::Coin::ICoinsData> coinsData;
    int32_t coinsTests = 0;
};

}  // namespace Examples
