// The market screen, its tabs and its product tiles.
#include "Engine/DI/DIContainer.h"
#include "Main/store/MarketViewPanel.h"
#include "Main/store/ProductView.h"
#include "Main/store/StoreViewPanel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"

namespace Main::store {

using Engine::Store::ProductStatue;

namespace {
// Lets a tile or the market do without some of its objects: an unset reference is skipped.
void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// ---- ProductView ---------------------------------------------------------

void ProductView::Initialize(StoreViewPanel* storePanel, Engine::Store::IProduct* product) {
    _storePanel = platform::Ref<StoreViewPanel>::FromObject(storePanel);
    // The cast gives null for a product of another type as well as for a null product, and both
    // end in the error below.
    _product = platform::Ref<ProductSO>::FromObject(dynamic_cast<ProductSO*>(product));
    if (!_product) throw platform::ArgumentException("The product of a tile must be a ProductSO.");
    // The present state is applied directly, since the callback is raised only on later changes.
    UpdateStatue(_product->state());
    _product->handleStateChanged().Subscribe(this, &ProductView::UpdateStatue);
}

void ProductView::UpdateStatue(ProductStatue statue) {
    // A new tile starts at Non, so a product still in that state switches no object here.
    if (statue == _statue) return;
    // The old state's object goes off before the new one comes on, so a change does not leave both
    // showing.
    SetActive(_currentObject, false);
    _statue = statue;
    switch (statue) {
        case ProductStatue::Selected: _currentObject = _selected; break;
        case ProductStatue::ForBuy: _currentObject = _locked; break;
        case ProductStatue::Bought: _currentObject = _unselected; break;
        // A state without a case leaves the shown object as it was: it is turned off above and on
        // again below.
        default: break;
    }
    SetActive(_currentObject, true);
}

void ProductView::SetHover(bool enableHover) { SetActive(_hover, enableHover); }

void ProductView::MakeSelect() {
    // The request goes by id through the tab to the store. The tile does not change here; it waits
    // for the product's state callback.
    if (_storePanel && _product) _storePanel->SelectProduct(_product->id());
}

void ProductView::OnDestroy() {
    // Undoes the subscription made in Initialize, so a later state change does not call into a
    // destroyed tile.
    if (_product) _product->handleStateChanged().Unsubscribe(this, &ProductView::UpdateStatue);
}

// ---- StoreViewPanel -------------------------------------------------------

void StoreViewPanel::Initialize(MarketViewPanel* marketView, int32_t id) {
    _id = id;
    _marketView = platform::Ref<MarketViewPanel>::FromObject(marketView);
    _store = Engine::DI::DIContainer::AsSingleton(Engine::DI::DIContainer::Bind<Engine::Store::IStore>());
    if (_store == nullptr) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
    const int32_t total = _store->GetTotalProducts();
    // Sized up front so that the tile of product i sits at index i. A negative total is taken as
    // 0, as the cast to size_t would turn it into a huge size.
    _productsView.assign(static_cast<size_t>(std::max(total, 0)), nullptr);
    auto& runtime = platform::Runtime::Current();
    platform::SceneObject* parent = _contents ? &_contents->Owner() : nullptr;
    for (int32_t i = 0; i < total; ++i) {
        if (!_productViewTemplate) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
        platform::SceneObject& tile = runtime.Copy(*_productViewTemplate, parent);
        auto* view = tile.FindComponent<ProductView>();
        if (!view) throw platform::NullReferenceException("Object reference not set to an instance of an object.");
        _productsView[static_cast<size_t>(i)] = platform::Ref<ProductView>::FromObject(view);
        view->Initialize(this, _store->GetProduct(i));
    }
    if (_headerButton) {
        // The handler captures the market's Ref and the tab's index by value instead of this, and
        // tests the Ref at each click.
        platform::Ref<MarketViewPanel> market = _marketView;
        _headerButton->OnClick().AddListener([market, id] {
            if (market) market->ShowStore(id);
        });
    }
    // Done once after the loop, when all the tiles exist. The tab then starts hidden, until the
    // market shows it.
    if (_contents) _contents->Rebuild();
    Hide();
}

void StoreViewPanel::Show() {
    _isVisible = true;
    if (_contents) _contents->Owner().SetActive(true);
}

void StoreViewPanel::Hide() {
    _isVisible = false;
    if (_contents) _contents->Owner().SetActive(false);
}

void StoreViewPanel::SelectProduct(int32_t idProduct) {
    if (_store) _store->SelectProduct(idProduct);
}

std::vector<ProductView*> StoreViewPanel::GetProductViewForBuy() const {
    std::vector<ProductView*> out;
    for (const auto& view : _productsView) {
        // Tests the tile's copy of the state, which the product's callback keeps up to date.
        if (view && view->statue() == ProductStatue::ForBuy) out.push_back(view.Get());
    }
    return out;
}

void StoreViewPanel::RandomBuyProduct() {
    // One unlock at a time: the flag stays set until Highlight ends or OnDisable cuts it short,
    // and presses in between do nothing.
    if (_isRandoming) return;
    std::vector<platform::Ref<ProductView>> forBuy;
    // The candidates are fixed at the press and not refreshed between steps. They are held as Refs
    // because they are used again after waits.
    for (ProductView* view : GetProductViewForBuy()) forBuy.push_back(platform::Ref<ProductView>::FromObject(view));
    _isRandoming = true;
    StartRoutine(Highlight(std::move(forBuy), _randomSteps));
}

void StoreViewPanel::BuyProduct(ProductView* productView) {
    // Null is accepted because Highlight passes on the last tile picked, and there may be none.
    if (!productView || !productView->product() || !_store) return;
    const int32_t id = productView->product()->id();
    _store->BuyProduct(id);
    _store->SelectProduct(id);
}

// Each run waits, moves the highlight and starts the next run with step one lower. The end test is
// step < 0, so _randomSteps = 2 picks at steps 2, 1 and 0, then waits once more and buys the last
// tile picked: 3 picks and 4 waits. Both parameters are taken by value, as the coroutine outlives
// its caller.
platform::Routine StoreViewPanel::Highlight(std::vector<platform::Ref<ProductView>> forBuy, int32_t step) {
    co_await platform::Wait(_updateEvery);
    if (step < 0) {
        if (_productView) _productView->SetHover(false);
        BuyProduct(_productView.Get());
        _isRandoming = false;
        co_return;
    }
    // Nothing for sale: no unlock, and the button works again.
    if (forBuy.empty()) {
        _isRandoming = false;
        co_return;
    }
    --step;
    // The old highlight goes off before the new pick because the same tile can come up twice in a
    // row; in the other order it would end up dark.
    if (_productView) _productView->SetHover(false);
    // The index below needs a pick under the size: with 3 tiles, 0, 1 or 2.
    const int pick = platform::Runtime::Current().GetRandom().Range(0, static_cast<int>(forBuy.size()));
    _productView = forBuy[static_cast<size_t>(pick)];
    if (_productView) _productView->SetHover(true);
    // The list is handed on to the next run, so this one must not use it after the move.
    StartRoutine(Highlight(std::move(forBuy), step));
}

void StoreViewPanel::OnDisable() {
    // The routine ends with the tab's object; an unlock cut short leaves no
    // highlight behind and lets the button start a new one.
    if (!_isRandoming) return;
    // Nothing is bought on this path, since the purchase happens only in the last run of
    // Highlight.
    StopAllRoutines();
    if (_productView) _productView->SetHover(false);
    _isRandoming = false;
}

// ---- MarketViewPanel ------------------------------------------------------

void MarketViewPanel::OnStart() {
    if (_isInited) return;
    for (size_t i = 0; i < _storesPanels.size(); ++i) {
        // The position in _storesPanels becomes the tab's id, which its header button passes back
        // to ShowStore. An unset entry is skipped but keeps its place: with the second of three
        // unset, the ids are 0 and 2.
        if (_storesPanels[i]) _storesPanels[i]->Initialize(this, static_cast<int32_t>(i));
    }
    _isInited = true;
}

void MarketViewPanel::Show() {
    _isVisible = true;
    SetActive(_myPanel, true);
    // Each opening starts at the default tab, not at the one shown last.
    ShowStore(_indexDefaultPanel);
}

void MarketViewPanel::Hide() {
    _isVisible = false;
    SetActive(_myPanel, false);
    if (_currentPanelView) _currentPanelView->Hide();
    // Forgetting the tab makes OnClickRandomBuy do nothing until a tab is shown again.
    _currentPanelView = nullptr;
}

void MarketViewPanel::ShowStore(int32_t idPanel) {
    // Checked before the current tab is hidden, so a bad index leaves that tab showing.
    if (idPanel < 0 || idPanel >= static_cast<int32_t>(_storesPanels.size()))
        throw platform::ArgumentOutOfRangeException("Index was out of range. Must be non-negative and less than the size of the collection.");
    // Hiding comes first so that choosing the tab already shown still ends with it visible.
    if (_currentPanelView) _currentPanelView->Hide();
    _currentPanelView = _storesPanels[static_cast<size_t>(idPanel)];
    if (_currentPanelView) _currentPanelView->Show();
}

void MarketViewPanel::OnClickRandomBuy() {
    if (_currentPanelView) _currentPanelView->RandomBuyProduct();
}

}  // namespace Main::store

PLATFORM_REGISTER_COMPONENT(Main::store::ProductView, "Main.store.ProductView")
PLATFORM_REGISTER_COMPONENT(Main::store::StoreViewPanel, "Main.store.StoreViewPanel")
PLATFORM_REGISTER_COMPONENT(Main::store::MarketViewPanel, "Main.store.MarketViewPanel")
