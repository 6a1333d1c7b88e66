/*
 * Ties the store subscription to the enabled state: OnEnable joins, OnDisable leaves, and an
 * update in between writes one fixed log line, whatever the product or its status.
 */
#include "Examples/ChangeProductExample.h"

#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

void ChangeProductExample::OnEnable() { store->OnProductUpdated.Subscribe(this); }

void ChangeProductExample::OnDisable() {
    // A reference that is empty by now leaves nothing to unsubscribe from.
    if (store) store->OnProductUpdated.Unsubscribe(this);
}

void ChangeProductExample::OnProductUpdated(Engine::Store::IProduct*, Engine::Store::ProductStatue) {
    GetRuntime().GetLog().Info("The product is updated!...");
}

PLATFORM_REGISTER_COMPONENT(ChangeProductExample, "ChangeProductExample")
