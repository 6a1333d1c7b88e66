/*
 * Keeps which products are bought and which one is selected, and passes changes on to the product,
 * the listeners and the save file. Awake fits the bought flags to the product list before it hands
 * each product its store and index. Buying runs through RewardProduct, which unlocks the product
 * and then tries to select it; selecting first deselects the old one. All of this works on _data,
 * where a product's id is its position in both lists.
 */
#include "Engine/Store/Store.h"

#include "Data/ObjectSaver.h"
#include "Engine/Coin/Data.h"
#include "Engine/DI/DIContainer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Engine::Store {

namespace {
// Logs the error without throwing it, so the caller goes on to return its own failure value. With
// no runtime the message is dropped.
void LogError(const std::string& text) {
    if (auto* runtime = platform::Runtime::CurrentOrNull())
        runtime->GetLog().Exception(platform::IndexOutOfRangeException(text));
}
}  // namespace

std::string Store::IndexError(int32_t idProduct) const {
    return "The id is out of array lenght: ID " + std::to_string(idProduct) +
           ", Array Lenght: " + std::to_string(_products.size());
}

void Store::Raise(IProduct* product, ProductStatue statue) {
    OnProductUpdated.Events.Invoke([&](IProductUpdated& l) { l.OnProductUpdated(product, statue); });
}

IProduct* Store::GetProduct(int32_t idProduct) {
    if (!InRange(idProduct)) {
        LogError(IndexError(idProduct));
        return nullptr;
    }
    return _products[static_cast<size_t>(idProduct)].Get();
}

ProductStatue Store::GetProductState(int32_t idProduct) {
    if (idProduct < 0 || idProduct >= static_cast<int32_t>(_data.isBoughtProducts.size()))
        throw platform::ArgumentOutOfRangeException("");
    // Tested before the flag, since a selected product is normally bought as well and would
    // otherwise report Bought.
    if (idProduct == _data.idSelectedProduct) return ProductStatue::Selected;
    return _data.isBoughtProducts[static_cast<size_t>(idProduct)] ? ProductStatue::Bought : ProductStatue::ForBuy;
}

bool Store::AllowSelect(int32_t idProduct) {
    if (!InRange(idProduct)) {
        LogError(IndexError(idProduct));
        return false;
    }
    const auto index = static_cast<size_t>(idProduct);
    // A flag list shorter than the product list counts the products beyond its end as locked.
    if (index >= _data.isBoughtProducts.size() || !_data.isBoughtProducts[index]) return false;
    // Refusing the current selection makes a repeated SelectProduct return false with no event and
    // no save.
    if (idProduct == _data.idSelectedProduct) return false;
    IProduct* product = _products[index].Get();
    return product && product->AllowSelect();
}

bool Store::AllowBuyProduct(int32_t idProduct) {
    if (!InRange(idProduct)) throw platform::ArgumentOutOfRangeException(IndexError(idProduct));
    return true;
}

bool Store::AllowRewardProduct(int32_t idProduct) {
    if (!InRange(idProduct)) throw platform::ArgumentOutOfRangeException(IndexError(idProduct));
    const auto index = static_cast<size_t>(idProduct);
    if (index < _data.isBoughtProducts.size() && _data.isBoughtProducts[index]) return false;
    IProduct* product = _products[index].Get();
    return product && product->AllowReward();
}

bool Store::BuyProduct(int32_t idProduct) {
    // Called for its exception on a bad id; the result is true whenever it returns.
    AllowBuyProduct(idProduct);
    return RewardProduct(idProduct);
}

bool Store::DeselectProduct() {
    const int32_t selected = _data.idSelectedProduct;
    if (!InRange(selected)) return false;
    IProduct* product = _products[static_cast<size_t>(selected)].Get();
    if (product) product->Deselect();
    Raise(product, ProductStatue::Bought);
    // Not saved here: SelectProduct and RewardProduct call this first and save once the new state
    // is set.
    _data.idSelectedProduct = -1;
    return true;
}

bool Store::SelectProduct(int32_t idProduct) {
    if (!AllowSelect(idProduct)) return false;
    DeselectProduct();
    _data.idSelectedProduct = idProduct;
    // AllowSelect has already refused an empty product slot, so the pointer is used without a
    // check.
    IProduct* product = _products[static_cast<size_t>(idProduct)].Get();
    product->Selected();
    Raise(product, ProductStatue::Selected);
    SaveData();
    return true;
}

bool Store::RewardProduct(int32_t idProduct) {
    if (!AllowRewardProduct(idProduct)) return false;
    // Leaves the selection at -1, so unless Reward() selects something, the DeselectProduct inside
    // SelectProduct returns at once and raises no second Bought event.
    DeselectProduct();
    const auto index = static_cast<size_t>(idProduct);
    // Grows a short list before the write and keeps its old flags: 2 flags, 5 products and id 4
    // give 5 flags, the 3 new ones false.
    if (_data.isBoughtProducts.size() <= index) _data.isBoughtProducts.resize(_products.size(), false);
    _data.isBoughtProducts[index] = true;
    _products[index]->Reward();
    // The result is ignored: if the product refuses selection it stays bought with nothing
    // selected, and the save below still records the unlock.
    SelectProduct(idProduct);
    SaveData();
    return true;
}

void Store::InitializeProducts() {
    for (size_t i = 0; i < _products.size(); ++i) {
        // An empty slot is skipped but still uses up its index, so ids keep matching positions.
        if (Product* product = _products[i].Get()) product->Initialize(this, static_cast<int32_t>(i));
    }
}

void Store::RefreshProducts() {
    for (auto& product : _products) {
        if (product) product->UpdateState();
    }
}

void Store::LoadData() {
    const std::string key = GetKey();
    // The store's file is named after the coin record's type, as saves made so
    // far are: "Engine.Coin.DataStore.<slot>.json".
    _data = ::Data::ObjectSaver::Load<StoreData, Engine::Coin::Data>(key, _data);
}

void Store::SaveData() {
    const std::string key = GetKey();
    ::Data::ObjectSaver::Save<StoreData, Engine::Coin::Data>(key, _data);
}

void Store::ResetData(int idData) {
    _idData = idData;
    // Without products there is no flag 0 to set, so only the slot changes and the record stays as
    // it is.
    if (_products.empty()) return;
    _data.idSelectedProduct = 0;
    _data.isBoughtProducts.assign(_products.size(), false);
    _data.isBoughtProducts[0] = true;
}

void Store::Awake() {
    // The designer's record must list every product; otherwise it starts over
    // with the first product bought and selected.
    if (_data.isBoughtProducts.size() != _products.size()) ResetData(_idData);
    LoadData();
    // A saved record from a store with another product count keeps the flags
    // it has for products that still exist; new products start locked.
    if (_data.isBoughtProducts.size() != _products.size()) {
        _data.isBoughtProducts.resize(_products.size(), false);
        // Saved flags {1, 0, 1} with product 2 selected, loaded into a store of 2 products, become
        // {1, 0} with no selection.
        if (!InRange(_data.idSelectedProduct)) _data.idSelectedProduct = -1;
    }
    // Runs last so that a product asking for its state during Initialize gets the loaded record.
    InitializeProducts();
}

void Store::Inject() { Engine::DI::DIContainer::Register<IStore>(this); }

}  // namespace Engine::Store

PLATFORM_REGISTER_ASSET(Engine::Store::Store, "Engine.Store.Store")
PLATFORM_REGISTER_RECORD(Engine::Store::StoreData, "Engine.Store.StoreData")
