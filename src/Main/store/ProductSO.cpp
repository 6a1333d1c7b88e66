/*
 * Keeps a product's state in step with its store and announces changes. State writes after
 * construction go through ChangeState, which drops repeats, so subscribers hear only of real
 * changes.
 */
#include "Main/store/ProductSO.h"

#include "platform/core/TypeRegistry.h"

namespace Main::store {

void ProductSO::Initialize(Engine::Store::IStore* store, int32_t id) {
    _store = Engine::DI::Binding<Engine::Store::IStore>(store);
    _id = id;
    UpdateState();
}

bool ProductSO::UpdateState() {
    if (!_store) return false;
    return ChangeState(_store->GetProductState(_id));
}

bool ProductSO::ChangeState(Engine::Store::ProductStatue newState) {
    if (newState == _state) return false;
    // Stored before the callback is raised, so a subscriber that reads state() gets the new value.
    _state = newState;
    _handleStateChanged.Invoke(newState);
    return true;
}

}  // namespace Main::store

PLATFORM_REGISTER_ASSET(Main::store::ProductSO, "Main.store.ProductSO")
