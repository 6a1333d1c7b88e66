/*
 * Declares a component that listens to one store, chosen through its described field, and receives
 * that store's product updates through the IProductUpdated interface.
 */
#pragma once

#include "Engine/Store/IProductUpdated.h"
#include "Engine/Store/Store.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeBuilder.h"

// Logs every selection change of a store while enabled.
class ChangeProductExample : public platform::Behaviour, public Engine::Store::IProductUpdated {
public:
    static void Describe(platform::TypeBuilder<ChangeProductExample>& t) { t.Field("store", &ChangeProductExample::store); }

    void OnEnable() override;
    void OnDisable() override;
    void OnProductUpdated(Engine::Store::IProduct* product, Engine::Store::ProductStatue statue) override;

private:
    // Has to be set before the component is enabled, as OnEnable uses it without a check.
    platform::Ref<Engine::Store::Store> store;
};
