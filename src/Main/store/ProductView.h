#pragma once
// One product tile: the object of the product's state (selected, bought,
// locked) and the random unlock's highlight. Its button selects the product.

#include "Engine/Store/ProductStatue.h"
#include "Main/store/ProductSO.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Main::store {

class StoreViewPanel;

class ProductView : public platform::Behaviour {
public:
    static void Describe(platform::TypeBuilder<ProductView>& t) {
        t.Field("_selected", &ProductView::_selected)
            .Field("_locked", &ProductView::_locked)
            .Field("_unselected", &ProductView::_unselected)
            .Field("_hover", &ProductView::_hover)
            .Method("MakeSelect", &ProductView::MakeSelect);
    }

    // product must be a ProductSO; the tile then follows its state changes.
    void Initialize(StoreViewPanel* storePanel, Engine::Store::IProduct* product);
    void UpdateStatue(Engine::Store::ProductStatue statue);
    void SetHover(bool enableHover);
    void MakeSelect();
    void OnDestroy() override;

    StoreViewPanel* storePanel() const { return _storePanel.Get(); }
    ProductSO* product() const { return _product.Get(); }
    Engine::Store::ProductStatue statue() const { return _statue; }

private:
    platform::Ref<StoreViewPanel> _storePanel;
    platform::Ref<ProductSO> _product;
    platform::Ref<platform::SceneObject> _selected;
    platform::Ref<platform::SceneObject> _locked;
    platform::Ref<platform::SceneObject> _unselected;
    platform::Ref<platform::SceneObject> _hover;
    platform::Ref<platform::SceneObject> _currentObject;
    Engine::Store::ProductStatue _statue = Engine::Store::ProductStatue::Non;
};

}  // namespace Main::store
