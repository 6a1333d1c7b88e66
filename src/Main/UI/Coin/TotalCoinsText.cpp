/*
 * Binds a text label to the coin data: both labels look the data up on creation, write the
 * shortened total when enabled and stay subscribed until disabled. An update goes through the
 * private Handle to the virtual OnUpdateCoins, so one subscription serves both classes: the base
 * writes the new total as a plain number, while the derived one hands the total and a signed
 * change to its counter. OnCreate has to run before OnEnable, which throws without the data.
 */
#include "Main/UI/Coin/TotalCoinsText.h"

#include <string>

#include "Engine/DI/DIContainer.h"
#include "Engine/Normal/Normalization.h"
#include "Main/UI/Coin/TotalCoinsCountText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"

namespace Main::UI::Coin {

using Engine::Coin::OperationType;
using Engine::Coin::ParametersUpdate;

namespace {
void Require(bool present) {
    if (!present) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
}
}  // namespace

void TotalCoinsText::OnCreate() { m_CoinsInfo = Engine::DI::DIContainer::GetBindingAsSingle<Engine::Coin::ICoinsData>(); }

void TotalCoinsText::EnableBase() {
    Require(m_CoinsInfo != nullptr && _textTotalCoins);
    _textTotalCoins->SetText(
        Engine::Normal::Normalization::NormalizeScore(static_cast<float>(m_CoinsInfo->totalCoins()), "0.0"));
    m_CoinsInfo->onUpdate().Subscribe(this, &TotalCoinsText::Handle);
}

void TotalCoinsText::OnEnable() { EnableBase(); }

void TotalCoinsText::OnDisable() {
    // The binding can be empty here, in which case enabling threw before it subscribed.
    if (auto* coins = m_CoinsInfo.Get()) coins->onUpdate().Unsubscribe(this, &TotalCoinsText::Handle);
}

void TotalCoinsText::OnUpdateCoins(ParametersUpdate update) {
    if (_textTotalCoins) _textTotalCoins->SetText(std::to_string(update.total));
}

void TotalCoinsCountText::OnEnable() {
    Require(m_CoinsInfo != nullptr);
    // Made before EnableBase subscribes, so no update can arrive ahead of the counter. Each enable
    // replaces it with one built from the current total.
    m_Counter = std::make_shared<Engine::Coin::CoinsCounter>(_textTotalCoins, m_CoinsInfo->totalCoins(), _timeCounting,
                                                             _smouth);
    EnableBase();
}

void TotalCoinsCountText::OnUpdateCoins(ParametersUpdate update) {
    int32_t amount = update.amount;
    // The counter takes a signed change: Minus with 30 passes -30, Add with 30 passes 30, and
    // another operation leaves the label as it is.
    if (update.operation == OperationType::Minus)
        amount = -amount;
    else if (update.operation != OperationType::Add)
        return;
    if (m_Counter) m_Counter->UpdateCount(update.total, amount);
}

}  // namespace Main::UI::Coin

PLATFORM_REGISTER_COMPONENT(Main::UI::Coin::TotalCoinsText, "Main.UI.Coin.TotalCoinsText")
PLATFORM_REGISTER_COMPONENT(Main::UI::Coin::TotalCoinsCountText, "Main.UI.Coin.TotalCoinsCountText")
