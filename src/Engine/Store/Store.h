#pragma once
// The store: its products (a product's index is its id) and the saved record
// of what is bought and what is selected, saved after every select or unlock
// under the key "Store.<slot>".

#include <cstdint>
#include <string>
#include <vector>

#include "Engine/DI/IDependency.h"
#include "Engine/Events/Event.h"
#include "Engine/IAsset.h"
#include "Engine/IAwake.h"
#include "Engine/IData.h"
#include "Engine/IResetData.h"
#include "Engine/Store/IProductUpdated.h"
#include "Engine/Store/IStore.h"
#include "Engine/Store/Product.h"
#include "Engine/Store/StoreData.h"
#include "platform/core/Asset.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

namespace Engine::Store {

class Store : public platform::Asset,
              public IStore,
              public Engine::DI::IDependency,
              public Engine::IData,
              public Engine::IResetData,
              public Engine::IAsset,
              public Engine::IAwake {
public:
    static void Describe(platform::TypeBuilder<Store>& t) {
        t.Field("_idData", &Store::_idData).Field("_data", &Store::_data).Field("_products", &Store::_products);
    }

    // Selection changes: the previous selection as Bought, then the new one as Selected.
    Events::Event<IProductUpdated, Store> OnProductUpdated;

    bool DeselectProduct() override;
    bool AllowSelect(int32_t idProduct) override;
    bool SelectProduct(int32_t idProduct) override;
    bool AllowBuyProduct(int32_t idProduct) override;
    bool BuyProduct(int32_t idProduct) override;
    bool AllowRewardProduct(int32_t idProduct) override;
    bool RewardProduct(int32_t idProduct) override;
    int32_t GetTotalProducts() override { return static_cast<int32_t>(_products.size()); }
    int32_t GetIDSelectedProduct() override { return _data.idSelectedProduct; }
    IProduct* GetProduct(int32_t idProduct) override;
    ProductStatue GetProductState(int32_t idProduct) override;

    void InitializeProducts();
    void RefreshProducts();

    std::string GetKey() const override { return "Store." + std::to_string(_idData); }
    void LoadData();
    void SaveData() override;
    // Product 0 bought and selected, the rest locked; not saved.
    void ResetData(int idData) override;
    void Awake() override;
    void OnLoad() override { Awake(); }
    // Joins the container's list of stores.
    void Inject() override;

    const StoreData& data() const { return _data; }

private:
    bool InRange(int32_t idProduct) const { return idProduct >= 0 && idProduct < static_cast<int32_t>(_products.size()); }
    std::string IndexError(int32_t idProduct) const;
    void Raise(IProduct* product, ProductStatue statue);

    int32_t _idData = 0;
    StoreData _data;
    std::vector<platform::Ref<Product>> _products;
};

}  // namespace Engine::Store
