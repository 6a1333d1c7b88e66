/*
 * Declares a product that allows every reward and selection, and whose state moves on request or
 * to what its store reports. Initialize ties it to a store and an index and pulls the first state;
 * until then the state is Non and UpdateState returns false. The bool results of the state
 * operations tell whether the state changed, so repeating one returns false.
 */
#pragma once
// A store product: its index, its state and an editor-set price that no
// operation reads.

#include <cstdint>

#include "Engine/DI/Binding.h"
#include "Engine/Store/IStore.h"
#include "Engine/Store/Product.h"
#include "Engine/Store/ProductStatue.h"
#include "platform/core/Callback.h"
#include "platform/core/TypeBuilder.h"

namespace Main::store {

class ProductSO : public Engine::Store::Product {
public:
    static void Describe(platform::TypeBuilder<ProductSO>& t) { t.Field("price", &ProductSO::_price); }

    void Initialize(Engine::Store::IStore* store, int32_t id) override;
    bool AllowReward() override { return true; }
    // A reward goes straight to Selected without passing through Bought, so a call of Selected()
    // right after it returns false.
    bool Reward() override { return ChangeState(Engine::Store::ProductStatue::Selected); }
    bool Selected() override { return ChangeState(Engine::Store::ProductStatue::Selected); }
    bool AllowSelect() override { return true; }
    // A deselected product falls back to Bought and not to ForBuy, so it does not have to be
    // bought again.
    bool Deselect() override { return ChangeState(Engine::Store::ProductStatue::Bought); }
    bool UpdateState() override;

    // Raised with the new state on every real change.
    platform::Callback<Engine::Store::ProductStatue>& handleStateChanged() { return _handleStateChanged; }
    int32_t id() const { return _id; }
    int32_t price() const { return _price; }
    Engine::Store::IStore* store() const { return _store.Get(); }
    Engine::Store::ProductStatue state() const { return _state; }

private:
    bool ChangeState(Engine::Store::ProductStatue newState);

    platform::Callback<Engine::Store::ProductStatue> _handleStateChanged;
    int32_t _id = 0;
    int32_t _price = 0;
    Engine::DI::Binding<Engine::Store::IStore> _store;
    Engine::Store::ProductStatue _state = Engine::Store::ProductStatue::Non;
};

}  // namespace Main::store
