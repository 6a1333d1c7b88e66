/*
 * A data asset that holds one slot's balance and offers it to other code as ICoinsData. Loading
 * runs from OnLoad through Awake to Initialize, which replaces the balance in memory with the
 * loaded one. Inject publishes the asset in the container, and consumers then read the total or
 * listen for updates.
 */
#pragma once
// The coin balance, saved in its own file under the key "Coins.<slot>"
// after every change.

#include <cstdint>
#include <string>

#include "Engine/Coin/Data.h"
#include "Engine/Coin/ICoinsData.h"
#include "Engine/DI/IDependency.h"
#include "Engine/IAsset.h"
#include "Engine/IAwake.h"
#include "Engine/IData.h"
#include "Engine/IResetData.h"
#include "platform/core/Asset.h"
#include "platform/core/TypeBuilder.h"

namespace Engine::Coin {

class CoinsData : public platform::Asset,
                  public ICoinsData,
                  public Engine::DI::IDependency,
                  public Engine::IData,
                  public Engine::IResetData,
                  public Engine::IAsset,
                  public Engine::IAwake {
public:
    static void Describe(platform::TypeBuilder<CoinsData>& t) {
        t.Field("_idData", &CoinsData::_idData).Field("_data", &CoinsData::_data).Field("initCoins", &CoinsData::initCoins);
    }

    int32_t totalCoins() const override { return _data.totalCoins; }
    // Returned by reference, so listeners attach to this asset's own callback.
    platform::Callback<ParametersUpdate>& onUpdate() override { return _onUpdate; }
    void AddCoins(int32_t amount) override;
    void RemoveCoins(int32_t amount) override;

    // Slot 2 gives "Coins.2".
    std::string GetKey() const override { return "Coins." + std::to_string(_idData); }
    void SaveData() override;
    // The balance back to initCoins, not saved.
    void ResetData(int idData) override;
    // Calling this again reloads, so unsaved changes such as a ResetData are replaced by the
    // load's result.
    void Awake() override { Initialize(); }
    void OnLoad() override { Awake(); }
    // The single ICoinsData.
    void Inject() override;

private:
    void Initialize();

    platform::Callback<ParametersUpdate> _onUpdate;
    // Part of the save key: changing it redirects later loads and saves without moving stored
    // data.
    int32_t _idData = 0;
    Data _data;
    int32_t initCoins = 0;
};

}  // namespace Engine::Coin
