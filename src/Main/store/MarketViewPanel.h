#pragma once
// The market screen: its tabs, of which one is shown at a time, and the
// random unlock of the tab shown.

#include <cstdint>
#include <vector>

#include "Engine/UI/IPanel.h"
#include "Main/store/StoreViewPanel.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeBuilder.h"

namespace Main::store {

class MarketViewPanel : public platform::Behaviour, public IPanel {
public:
    static void Describe(platform::TypeBuilder<MarketViewPanel>& t) {
        t.Field("_indexDefaultPanel", &MarketViewPanel::_indexDefaultPanel)
            .Field("_myPanel", &MarketViewPanel::_myPanel)
            .Field("_storesPanels", &MarketViewPanel::_storesPanels)
            .Method("Show", &MarketViewPanel::Show)
            .Method("Hide", &MarketViewPanel::Hide)
            .Method("OnClickRandomBuy", &MarketViewPanel::OnClickRandomBuy);
    }

    // Initialises the tabs once, before the first frame.
    void OnStart() override;
    bool isVisible() const override { return _isVisible; }
    void Show() override;
    void Hide() override;
    // An index outside the tabs: out-of-range error.
    void ShowStore(int32_t idPanel);
    void OnClickRandomBuy();

    StoreViewPanel* currentPanelView() const { return _currentPanelView.Get(); }
    bool isInited() const { return _isInited; }

private:
    int32_t _indexDefaultPanel = 0;
    platform::Ref<platform::SceneObject> _myPanel;
    std::vector<platform::Ref<StoreViewPanel>> _storesPanels;
    platform::Ref<StoreViewPanel> _currentPanelView;
    bool _isInited = false;
    bool _isVisible = false;
};

}  // namespace Main::store
