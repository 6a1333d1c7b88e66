/*
 * Changes, stores and announces the coin balance. Adding and removing follow one order: update the
 * value, save it, then raise the callback, so listeners run after the save call. Loading and
 * saving both build their key from the current slot.
 */
#include "Engine/Coin/CoinsData.h"

#include <algorithm>
#include <limits>

#include "Data/ObjectSaver.h"
#include "Engine/DI/DIContainer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::Coin {

void CoinsData::Initialize() {
    const std::string key = GetKey();
    _data = ::Data::ObjectSaver::Load(key, _data);
}

void CoinsData::SaveData() {
    const std::string key = GetKey();
    ::Data::ObjectSaver::Save(key, _data);
}

void CoinsData::AddCoins(int32_t amount) {
    if (amount <= 0) throw platform::ArgumentException("Amount can't be nigative...");
    // A balance never wraps round to a negative number: it stops at the int32 limit.
    const int64_t total = std::min<int64_t>(static_cast<int64_t>(_data.totalCoins) + amount,
                                            std::numeric_limits<int32_t>::max());
    // The cast loses nothing because the sum is already capped: 2147483600 + 100 gives 2147483647.
    _data.totalCoins = static_cast<int32_t>(total);
    SaveData();
    _onUpdate.Invoke(ParametersUpdate{_data.totalCoins, amount, OperationType::Add});
}

void CoinsData::RemoveCoins(int32_t amount) {
    // Spending the exact balance is allowed and leaves 0; a refused amount neither saves nor
    // raises the callback.
    if (amount <= 0 || amount > _data.totalCoins) return;
    const int32_t old = _data.totalCoins;
    _data.totalCoins = std::clamp(old - amount, 0, old);
    SaveData();
    _onUpdate.Invoke(ParametersUpdate{_data.totalCoins, amount, OperationType::Minus});
}

// Raises no callback. The slot changes too, so the next save goes under the new slot's key.
void CoinsData::ResetData(int idData) {
    _idData = idData;
    _data.totalCoins = initCoins;
}

void CoinsData::Inject() { Engine::DI::DIContainer::RegisterAsSingle<ICoinsData>(this); }

}  // namespace Engine::Coin

PLATFORM_REGISTER_ASSET(Engine::Coin::CoinsData, "Engine.Coin.CoinsData")
PLATFORM_REGISTER_RECORD(Engine::Coin::Data, "Engine.Coin.Data")
