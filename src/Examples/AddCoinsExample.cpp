/*
 * Turns level results into changes of the coin balance while the component is enabled. OnEnable
 * fetches the coin binding first, because the later steps and handlers use it, and subscribes to
 * three sources; OnDisable leaves the same three.
 */
#include "Examples/AddCoinsExample.h"

#include <string>

#include "Engine/DI/DIContainer.h"
#include "Main/LevelStatueCompleted.h"
#include "Main/LevelStatueFailed.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

void AddCoinsExample::OnEnable() {
    coinsData = Engine::DI::DIContainer::GetBindingAsSingle<Engine::Coin::ICoinsData>();
    Main::LevelStatueCompleted::Subscribe(this);
    Main::LevelStatueFailed::Subscribe(this);
    coinsData->onUpdate().Subscribe(this, &AddCoinsExample::OnCoinsUpdated);
}

void AddCoinsExample::OnDisable() {
    Main::LevelStatueCompleted::Unsubscribe(this);
    Main::LevelStatueFailed::Unsubscribe(this);
    // The two level events need no coin object, so they are left even when the binding is empty.
    if (coinsData) coinsData->onUpdate().Unsubscribe(this, &AddCoinsExample::OnCoinsUpdated);
}

void AddCoinsExample::LevelCompleted() {
    coinsData->AddCoins(kWinCoins);
    coinsTests += kWinCoins;
    LogTotal();
}

void AddCoinsExample::LevelFailed() {
    coinsData->RemoveCoins(kLoseCoins);
    // A running tally kept apart from the real balance, with no lower limit: a loss first gives
    // -500, and a win after it 500.
    coinsTests -= kLoseCoins;
    LogTotal();
}

void AddCoinsExample::OnCoinsUpdated(Engine::Coin::ParametersUpdate) { GetRuntime().GetLog().Info("Coins is updated..."); }

void AddCoinsExample::LogTotal() { GetRuntime().GetLog().Info("TotalCoins: " + std::to_string(coinsData->totalCoins())); }

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::AddCoinsExample, "Examples.AddCoinsExample")
