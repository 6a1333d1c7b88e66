/*
 * Checks a shop whose products are for sale, bought or selected, and the market screen that shows
 * them in tabs. Make builds a store from new product assets and attaches a recorder to its
 * updates, while Saved reads the record from disk; a second Make on the same slot stands for a
 * later run. The market tests inject a store before they load the scene, and both tabs then follow
 * that one store. The timed random unlock is checked by running a set number of frames.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/DI/DIContainer.h"
#include "Engine/DI/TrackedObject.h"
#include "Engine/RuntimeFixture.h"
#include "Engine/Store/Store.h"
#include "Main/store/MarketViewPanel.h"
#include "Main/store/ProductSO.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Scene.h"

using Engine::DI::DIContainer;
using Engine::Store::IProduct;
using Engine::Store::IProductUpdated;
using Engine::Store::IStore;
using Engine::Store::ProductStatue;
using Engine::Store::Store;
using Main::store::ProductSO;

namespace {

// Keeps the updates in the order they arrive, because the tests check that the old product is
// reported before the new one.
struct Heard : IProductUpdated, Engine::DI::TrackedObject {
    std::vector<std::pair<IProduct*, ProductStatue>> updates;
    void OnProductUpdated(IProduct* product, ProductStatue statue) override { updates.emplace_back(product, statue); }
};

class StoreTest : public gametest::RuntimeTest {
protected:
    // The container is static while the store belongs to the runtime, so the binding is cleared
    // first.
    void TearDown() override {
        DIContainer::Clear<IStore>();
        RuntimeTest::TearDown();
    }
    // A store of count products; record is the designer's record (none: one
    // that does not fit, so the first run starts with product 0).
    Store& Make(int count, nlohmann::json record = nullptr, int slot = 0) {
        nlohmann::json products = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            // The running number keeps asset names apart when one test makes several stores:
            // Product0_1 belongs to the first and Product1_1 to the second.
            const std::string name = "Product" + std::to_string(made_) + "_" + std::to_string(i);
            runtime->Assets().Adopt(name, std::make_unique<ProductSO>());
            products.push_back({{"asset", name}});
        }
        nlohmann::json fields = {{"_idData", slot}, {"_products", products}};
        if (!record.is_null()) fields["_data"] = record;
        ++made_;
        auto& store = LoadAsset<Store>(fields);
        // Attached after loading, so the recorder holds only what a test causes and nothing from
        // applying the saved record.
        store.OnProductUpdated.Subscribe(&heard);
        return store;
    }
    // Use only with ids the store has: GetProduct returns null for others, and this dereferences
    // the result.
    ProductSO& P(Store& store, int id) { return *dynamic_cast<ProductSO*>(store.GetProduct(id)); }
    // Null means the slot has not been saved. The slot number appears twice, in the file name and
    // in the key inside the file.
    nlohmann::json Saved(int slot = 0) const {
        const auto file = dataDir / "data" / ("Engine.Coin.DataStore." + std::to_string(slot) + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return nlohmann::json::parse(std::ifstream(file))["Store." + std::to_string(slot)];
    }
    Heard heard;
    int made_ = 0;
};

TEST_F(StoreTest, AFirstRunHasTheFirstProductSelectedAndTheRestLocked) {
    auto& store = Make(4);
    EXPECT_EQ(store.GetIDSelectedProduct(), 0);
    const std::vector<ProductStatue> expected = {ProductStatue::Selected, ProductStatue::ForBuy, ProductStatue::ForBuy,
                                                 ProductStatue::ForBuy};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(P(store, i).state(), expected[i]) << i;
        // An id is simply the position of the product in the store's list.
        EXPECT_EQ(P(store, i).id(), i);
    }
}

TEST_F(StoreTest, BuyingSelectsTheNewProductAndReportsTheOldOneFirst) {
    auto& store = Make(4);
    std::vector<ProductStatue> changes0, changes2;
    P(store, 0).handleStateChanged().Subscribe([&](ProductStatue s) { changes0.push_back(s); });
    P(store, 2).handleStateChanged().Subscribe([&](ProductStatue s) { changes2.push_back(s); });
    // Buying also selects. Product 0 drops from selected to bought, then product 2 goes straight
    // from for sale to selected, with no bought report of its own in between.
    EXPECT_TRUE(store.BuyProduct(2));
    ASSERT_EQ(heard.updates.size(), 2u);
    EXPECT_EQ(heard.updates[0], std::make_pair(store.GetProduct(0), ProductStatue::Bought));
    EXPECT_EQ(heard.updates[1], std::make_pair(store.GetProduct(2), ProductStatue::Selected));
    EXPECT_EQ(changes0, std::vector<ProductStatue>{ProductStatue::Bought});
    EXPECT_EQ(changes2, std::vector<ProductStatue>{ProductStatue::Selected});
    EXPECT_EQ(Saved()["idSelectedProduct"], 2);
    // Product 0 counts as bought from the first run on; the purchase adds index 2.
    EXPECT_EQ(Saved()["isBoughtProducts"], nlohmann::json({true, false, true, false}));

    heard.updates.clear();
    // Going back to a product already bought follows the same path: two updates, the old one
    // first, and a save.
    EXPECT_TRUE(store.SelectProduct(0));
    ASSERT_EQ(heard.updates.size(), 2u);
    EXPECT_EQ(heard.updates[0], std::make_pair(store.GetProduct(2), ProductStatue::Bought));
    EXPECT_EQ(heard.updates[1], std::make_pair(store.GetProduct(0), ProductStatue::Selected));
    EXPECT_EQ(Saved()["idSelectedProduct"], 0);
}

TEST_F(StoreTest, RefusalsChangeNothing) {
    auto& store = Make(4);
    // Leaves product 1 selected, 0 bought, and 2 and 3 for sale, which sets up each kind of
    // refusal below.
    store.BuyProduct(1);
    heard.updates.clear();
    const nlohmann::json before = Saved();
    EXPECT_FALSE(store.SelectProduct(3)) << "locked";
    EXPECT_FALSE(store.SelectProduct(1)) << "already selected";
    EXPECT_FALSE(store.BuyProduct(1)) << "already bought";
    EXPECT_TRUE(heard.updates.empty());
    EXPECT_EQ(Saved(), before);
    EXPECT_TRUE(store.DeselectProduct());
    EXPECT_FALSE(store.DeselectProduct()) << "nothing selected";
    // Only the successful call is reported, and with one update, since no new product takes the
    // place of the old one.
    EXPECT_EQ(heard.updates.size(), 1u);
}

TEST_F(StoreTest, OutOfRangeIdsAreErrorsOrLoggedRefusals) {
    auto& store = Make(6);
    try {
        store.BuyProduct(9);
        ADD_FAILURE();
    } catch (const platform::ArgumentOutOfRangeException& e) {
        // The text is compared in full, so its spelling is part of what is checked.
        EXPECT_STREQ(e.what(), "The id is out of array lenght: ID 9, Array Lenght: 6");
    }
    EXPECT_THROW(store.BuyProduct(-1), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(store.GetProductState(6), platform::ArgumentOutOfRangeException);
    EXPECT_EQ(store.GetProduct(-1), nullptr);
    EXPECT_FALSE(store.SelectProduct(7));
    // GetProduct and SelectProduct log the range error and return null or false. The three calls
    // before them throw to the caller and add nothing to this list.
    ASSERT_EQ(exceptions.size(), 2u);
    EXPECT_NE(exceptions[0].find("The id is out of array lenght: ID -1, Array Lenght: 6"), std::string::npos);
}

TEST_F(StoreTest, TheSavedRecordIsReadBackAndARecordOfAnotherLengthIsFitted) {
    // The purchase writes slot 0, which the later stores in this test read as their own record.
    Make(3).BuyProduct(2);
    auto& again = Make(3);
    EXPECT_EQ(again.GetIDSelectedProduct(), 2);
    EXPECT_EQ(P(again, 0).state(), ProductStatue::Bought);
    EXPECT_EQ(P(again, 1).state(), ProductStatue::ForBuy);
    // A later version of the game with more products keeps what was bought.
    auto& grown = Make(5);
    // The saved record has three entries, true, false and true. Products 3 and 4 are added as not
    // bought, and the selection stays at 2.
    EXPECT_EQ(grown.GetIDSelectedProduct(), 2);
    EXPECT_EQ(P(grown, 4).state(), ProductStatue::ForBuy);
    // Buying the last product shows that the record really has room for five.
    EXPECT_TRUE(grown.BuyProduct(4));
}

// The market screen with two tabs over one store of three products.
class MarketTest : public StoreTest {
protected:
    void Load() {
        // The scene text gives the tabs no store, so it has to be in the container before the
        // scene is loaded.
        store = &Make(3);
        store->Inject();
        // The order of the children matters: Tiles reads them by index as selected, locked and
        // unselected.
        const std::string tile = R"({"id": "tile", "name": "tile", "active": false, "components": [
            {"type": "Main.store.ProductView", "_selected": {"ref": "sel"}, "_locked": {"ref": "lock"},
             "_unselected": {"ref": "unsel"}, "_hover": {"ref": "hover"}}],
          "children": [{"id": "sel", "active": false}, {"id": "lock", "active": false},
                       {"id": "unsel", "active": false}, {"id": "hover", "active": false}]})";
        auto tab = [](const std::string& n) {
            return R"({"id": ")" + n + R"(", "name": ")" + n + R"(", "components": [
                {"type": "Platform.UiRect"}, {"type": "Platform.UiVerticalLayout"},
                {"type": "Main.store.StoreViewPanel", "_contents": {"ref": ")" + n + R"(", "component": "Platform.UiVerticalLayout"},
                 "_headerButton": {"ref": ")" + n + R"(Header", "component": "Platform.UiButton"},
                 "_productViewTemplate": {"ref": "tile"}}]},
              {"id": ")" + n + R"(Header", "name": ")" + n + R"(Header", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiButton"}]})";
        };
        runtime->LoadSceneFromJson("Market", R"({"objects": [
          {"id": "market", "name": "market", "components": [{"type": "Main.store.MarketViewPanel", "_indexDefaultPanel": 0,
             "_myPanel": {"ref": "screen"},
             "_storesPanels": [{"ref": "tabA", "component": "Main.store.StoreViewPanel"}, {"ref": "tabB", "component": "Main.store.StoreViewPanel"}]}]},
          {"id": "screen", "name": "screen", "active": false, "children": [)" + tab("tabA") + "," + tab("tabB") + "," + tile + R"(]}
        ]})");
        Step();
        market = runtime->ActiveScene()->Roots()[0]->FindComponent<Main::store::MarketViewPanel>();
    }
    // Each tab puts two objects under the screen, the panel and then its header button, so tab 0
    // is child 0 and tab 1 is child 2.
    Main::store::StoreViewPanel& Tab(int i) {
        auto* screen = runtime->ActiveScene()->Roots()[1];
        return *screen->Node().Children()[static_cast<size_t>(i * 2)]->Owner().FindComponent<Main::store::StoreViewPanel>();
    }
    // Which state object each tile of a tab shows: 'S', 'L', 'U'.
    std::string Tiles(int tab) {
        std::string out;
        for (const auto& view : Tab(tab).productsView()) {
            auto& node = view->Owner().Node();
            const char* marks = "SLUH";
            char shown = '-';
            // Stops before the fourth child, the hover mark, so a highlighted tile still reports
            // its state. A tile with none of the three active gives '-'.
            for (int k = 0; k < 3; ++k)
                if (node.Children()[static_cast<size_t>(k)]->Owner().IsActiveSelf()) shown = marks[k];
            out += shown;
        }
        return out;
    }
    // Rounds to whole frames of 1/60 s, so 0.55 s is 33 frames. Without the added half, a product
    // just under 33 would lose a frame.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Step();
    }
    Store* store = nullptr;
    Main::store::MarketViewPanel* market = nullptr;
};

TEST_F(MarketTest, OpeningShowsTheDefaultTabAndClosingForgetsTheCurrentOne) {
    Load();
    EXPECT_TRUE(market->isInited());
    // The tiles are in place and show their state before the market has been opened.
    EXPECT_EQ(Tab(0).productsView().size(), 3u);
    EXPECT_EQ(Tiles(0), "SLL");
    market->Show();
    EXPECT_EQ(market->currentPanelView(), &Tab(0));
    EXPECT_TRUE(Tab(0).isVisible());
    market->ShowStore(1);
    EXPECT_FALSE(Tab(0).isVisible());
    EXPECT_TRUE(Tab(1).isVisible());
    market->Hide();
    EXPECT_EQ(market->currentPanelView(), nullptr);
    EXPECT_FALSE(Tab(1).isVisible());
    // Tab 1 was open last, but Hide dropped the current tab, so Show falls back to the default,
    // tab 0.
    market->Show();
    EXPECT_EQ(market->currentPanelView(), &Tab(0));
    EXPECT_THROW(market->ShowStore(2), platform::ArgumentOutOfRangeException);
}

TEST_F(MarketTest, PressingTilesSelectsBoughtProductsOnlyAndEveryTabFollows) {
    Load();
    market->Show();
    Tab(0).productsView()[1]->MakeSelect();
    EXPECT_EQ(store->GetIDSelectedProduct(), 0) << "a locked tile does nothing";
    // The purchase goes to the store directly and not through a tile, and both tabs change. "USL"
    // reads: product 0 bought but not selected, 1 selected, 2 still locked.
    store->BuyProduct(1);
    EXPECT_EQ(Tiles(0), "USL");
    EXPECT_EQ(Tiles(1), "USL");
    Tab(0).productsView()[0]->MakeSelect();
    EXPECT_EQ(Tiles(0), "SUL");
}

TEST_F(MarketTest, TheRandomUnlockHighlightsInRoundsAndUnlocksTheLastOne) {
    Load();
    market->Show();
    // With a single candidate the random choice has one possible outcome, so the highlighted tile
    // and the final purchase can be predicted.
    store->BuyProduct(1);  // one product left for sale: product 2
    market->OnClickRandomBuy();
    EXPECT_TRUE(Tab(0).isRandoming());
    market->OnClickRandomBuy();  // no second run
    Run(0.55f);
    ASSERT_NE(Tab(0).productView(), nullptr);
    EXPECT_EQ(Tab(0).productView(), Tab(0).productsView()[2].Get());
    // Adds 228 frames to the first 33, which makes 261. The unlock must fall within the 15 frames
    // run after that, between 4.35 and 4.6 s.
    Run(3.8f);  // 4.35 s: eight rounds highlighted, not yet unlocked
    EXPECT_TRUE(Tab(0).isRandoming());
    EXPECT_EQ(store->GetIDSelectedProduct(), 1);
    Run(0.25f);  // 4.6 s
    EXPECT_FALSE(Tab(0).isRandoming());
    EXPECT_EQ(store->GetIDSelectedProduct(), 2);
    EXPECT_EQ(Tiles(0), "UUS");
}

TEST_F(MarketTest, ARandomUnlockWithNothingForSaleOrCutShortLeavesTheButtonWorking) {
    Load();
    market->Show();
    market->OnClickRandomBuy();
    // Products 1 and 2 are both for sale, so the run is still going after these 72 frames.
    Run(1.2f);
    market->Hide();  // closes the tab mid-unlock
    // Closing the screen cancels the run: the flag drops and product 0 stays selected, so nothing
    // was bought.
    EXPECT_FALSE(Tab(0).isRandoming());
    EXPECT_EQ(store->GetIDSelectedProduct(), 0);
    store->BuyProduct(1);
    store->BuyProduct(2);
    market->Show();
    // The cancelled run does not block this press. With every product bought the new run ends
    // within 0.6 s and leaves the selection at 2.
    market->OnClickRandomBuy();
    Run(0.6f);
    EXPECT_FALSE(Tab(0).isRandoming()) << "nothing for sale";
    EXPECT_EQ(store->GetIDSelectedProduct(), 2);
}

}  // namespace
