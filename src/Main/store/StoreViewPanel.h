#pragma once
// One tab of the market: a tile per product of the first registered store,
// its header button, and the random unlock that highlights locked tiles in
// rounds and unlocks the last one highlighted.

#include <cstdint>
#include <vector>

#include "Engine/DI/Binding.h"
#include "Engine/Store/IStore.h"
#include "Engine/UI/IPanel.h"
#include "Main/store/ProductView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"
#include "platform/render/ui/UiButton.h"
#include "platform/render/ui/UiLayoutGroup.h"

namespace Main::store {

class MarketViewPanel;

class StoreViewPanel : public platform::Behaviour, public IPanel {
public:
    static void Describe(platform::TypeBuilder<StoreViewPanel>& t) {
        t.Field("_storeID", &StoreViewPanel::_storeID)
            .Field("_contents", &StoreViewPanel::_contents)
            .Field("_headerButton", &StoreViewPanel::_headerButton)
            .Field("_productViewTemplate", &StoreViewPanel::_productViewTemplate)
            .Field("_randomSteps", &StoreViewPanel::_randomSteps)
            .Field("_updateEvery", &StoreViewPanel::_updateEvery);
    }

    // No store registered: null-reference error, and the tab has no tiles.
    void Initialize(MarketViewPanel* marketView, int32_t id);
    bool isVisible() const override { return _isVisible; }
    void Show() override;
    void Hide() override;
    void SelectProduct(int32_t idProduct);
    void RandomBuyProduct();
    void BuyProduct(ProductView* productView);
    std::vector<ProductView*> GetProductViewForBuy() const;
    void OnDisable() override;

    Engine::Store::IStore* store() const { return _store.Get(); }
    int32_t id() const { return _id; }
    bool isRandoming() const { return _isRandoming; }
    MarketViewPanel* marketView() const { return _marketView.Get(); }
    ProductView* productView() const { return _productView.Get(); }
    const std::vector<platform::Ref<ProductView>>& productsView() const { return _productsView; }

private:
    platform::Routine Highlight(std::vector<platform::Ref<ProductView>> forBuy, int32_t step);

    int32_t _storeID = 0;
    platform::Ref<platform::UiLayoutGroup> _contents;
    platform::Ref<platform::UiButton> _headerButton;
    platform::Ref<platform::SceneObject> _productViewTemplate;
    // Highlight rounds of the random unlock, minus one.
    int32_t _randomSteps = 7;
    // Time between highlight rounds, seconds of game time.
    float _updateEvery = 0.5f;
    Engine::DI::Binding<Engine::Store::IStore> _store;
    int32_t _id = 0;
    bool _isRandoming = false;
    platform::Ref<MarketViewPanel> _marketView;
    platform::Ref<ProductView> _productView;
    std::vector<platform::Ref<ProductView>> _productsView;
    bool _isVisible = false;
};

}  // namespace Main::store
