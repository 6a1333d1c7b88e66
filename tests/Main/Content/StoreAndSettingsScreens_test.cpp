// The store and settings screens of the shipped menu, opened and used
// through scripted taps as a player would, headless; what they change is
// read back from the saved files and survives a restart.

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Senser/SenserInfo.h"
#include "Engine/Store/Store.h"
#include "Main/Content/ContentFixture.h"
#include "Main/GameManager.h"
#include "Main/store/ProductView.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneNode.h"

namespace {

using Engine::Store::ProductStatue;

class StoreAndSettingsScreens : public contenttest::ContentTest {
protected:
    // States of the tiles under one tab, hidden tabs included, in the order the search returns
    // them. The tests use that position as the product's id.
    std::vector<ProductStatue> TileStates(const std::string& tab) {
        std::vector<ProductStatue> out;
        for (auto* view : runtime->FindAllComponents<Main::store::ProductView>(true))
            if (TabOf(*view) == tab) out.push_back(view->statue());
        return out;
    }
    // A tile sits two levels below its tab, so the tab's name is that of the tile's grandparent.
    // If either ancestor is missing the result is empty and matches no tab.
    static std::string TabOf(const Main::store::ProductView& view) {
        const platform::SceneNode* tiles = view.Owner().Node().Parent();
        return tiles && tiles->Parent() ? tiles->Parent()->Owner().Name() : std::string();
    }
    // The object must have at least one child, as front() on an empty list is undefined.
    static platform::SceneObject& FirstChild(platform::SceneObject& o) { return o.Node().Children().front()->Owner(); }
    // Tiles whose highlight is on.
    int Highlighted() {
        // Counts only highlights active in the whole tree, so one that is on under a hidden tab is
        // not included.
        int n = 0;
        for (auto* view : runtime->FindAllComponents<Main::store::ProductView>())
            for (platform::SceneNode* child : view->Owner().Node().Children())
                n += child->Owner().Name() == "Highlight" && child->Owner().IsActiveInTree() ? 1 : 0;
        return n;
    }
    static int Bought(const nlohmann::json& store) {
        int n = 0;
        for (const auto& b : store["isBoughtProducts"]) n += b.get<bool>() ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(StoreAndSettingsScreens, TapsOpenTheStoreUnlockAndSelectProductsAndFlipTheSoundThenARestartKeepsThem) {
    runtime->LoadSceneNow("Loading");
    Frames(2);
    ASSERT_TRUE(Shown("Menu"));
    EXPECT_EQ(TextOf("Amount"), "0") << "the coin balance on the menu";

    // The store: the default tab with a tile per product, the first one selected.
    TapOn("Store Button");
    ASSERT_TRUE(Shown("Market"));
    EXPECT_FALSE(GameManager::IsStarted()) << "a tap on the store button does not start the level";
    EXPECT_TRUE(Shown("Skins Tab"));
    const auto skins = TileStates("Skins Tab");
    ASSERT_EQ(skins.size(), 6u);
    EXPECT_EQ(skins[0], ProductStatue::Selected);
    for (size_t i = 1; i < skins.size(); ++i) EXPECT_EQ(skins[i], ProductStatue::ForBuy) << i;

    TapOn("Colours Header");
    ASSERT_EQ(TileStates("Colours Tab").size(), 6u);
    platform::SceneObject& skinsTiles = FirstChild(Require("Skins Tab"));
    platform::SceneObject& coloursTiles = FirstChild(Require("Colours Tab"));
    // The tiles are compared, not the tabs: switching hides the container below each tab.
    EXPECT_FALSE(skinsTiles.IsActiveInTree());
    EXPECT_TRUE(coloursTiles.IsActiveInTree());

    // The random unlock highlights locked tiles in rounds, then unlocks and selects the last one.
    TapOn("Random Unlock");
    // One second falls in the middle of the highlight rounds. The further 4.5 s bring the wait to
    // 5.5 s, by when the unlock must be finished and saved.
    Seconds(1.0f);
    EXPECT_EQ(Highlighted(), 1) << "one tile is highlighted at a time during the unlock";
    Seconds(4.5f);
    auto store = Saved("Store.0");
    ASSERT_TRUE(store.is_object()) << "the unlock is saved";
    // Two are owned: the first product, which was selected from the start, and the one just
    // unlocked.
    EXPECT_EQ(Bought(store), 2);
    const int unlocked = store["idSelectedProduct"];
    // Product 0 was owned already, so the unlock must have picked another one.
    EXPECT_NE(unlocked, 0);
    const auto colours = TileStates("Colours Tab");
    EXPECT_EQ(colours[static_cast<size_t>(unlocked)], ProductStatue::Selected);
    // Selecting the new product moves the old one from Selected back to Bought, so it stays owned.
    EXPECT_EQ(colours[0], ProductStatue::Bought);

    // Selecting the first product again from its tile.
    Tap(CentreOf(FirstChild(coloursTiles)));
    EXPECT_EQ(Saved("Store.0")["idSelectedProduct"], 0);
    TapOn("Close Store");
    EXPECT_FALSE(Shown("Market"));

    // Settings: open, flip the sound off, close.
    TapOn("Settings Head");
    ASSERT_TRUE(Shown("Settings Window"));
    EXPECT_FALSE(Shown("Settings Head"));
    EXPECT_TRUE(Shown("Sound On"));
    TapOn("Sound On");
    EXPECT_TRUE(Shown("Sound Off"));
    EXPECT_FALSE(Shown("Sound On"));
    EXPECT_TRUE(Shown("Vibration On"));
    EXPECT_EQ(Saved("Senser.0")["isEnable"], false);
    // Saved() gives null when no file holds the key, so this shows that flipping one switch writes
    // no record for the other.
    EXPECT_TRUE(Saved("Senser.1").is_null()) << "vibration was not touched";
    TapOn("Close Settings");
    EXPECT_FALSE(Shown("Settings Window"));
    EXPECT_TRUE(Shown("Settings Head"));
    EXPECT_FALSE(GameManager::IsStarted());
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();

    // A restart over the same data folder shows what was saved.
    const auto kept = std::filesystem::temp_directory_path() / (dataDir.filename().string() + "-kept");
    // Leftovers of an earlier run go first, because copying onto existing files without an
    // overwrite option is an error.
    std::filesystem::remove_all(kept);
    // Copied while the first runtime still stands, so the second one starts from the files exactly
    // as play left them.
    std::filesystem::copy(dataDir, kept, std::filesystem::copy_options::recursive);
    // The first runtime is gone from here on; the checks below go through again and not through
    // the fixture's helpers.
    env.reset();
    {
        platform::RuntimeOptions o;
        o.assetRoot = HUBRUSH_SOURCE_ASSETS;
        o.dataDir = kept.string();
        o.seed = 7;
        platform::Runtime again(o);
        again.GetLog().SetEcho(false);
        again.LoadSceneNow("Loading");
        // Two frames, as in the first start, let the loading scene hand over to Main.
        again.Step(1.0f / 60.0f);
        again.Step(1.0f / 60.0f);
        EXPECT_FALSE(again.Assets().Load<Engine::Senser::SenserInfo>("SoundSenser").isEnable());
        EXPECT_TRUE(again.Assets().Load<Engine::Senser::SenserInfo>("VibrationSenser").isEnable());
        auto& restored = again.Assets().Load<Engine::Store::Store>("Store");
        EXPECT_EQ(restored.GetIDSelectedProduct(), 0);
        EXPECT_EQ(restored.GetProductState(unlocked), ProductStatue::Bought);
    }
    // The second runtime ended with the block above, so it no longer uses the folder when it is
    // deleted.
    std::filesystem::remove_all(kept);
}

TEST_F(StoreAndSettingsScreens, DamagedSaveFilesDoNotStopTheGameFromStarting) {
    runtime->LoadSceneNow("Loading");
    Frames(2);
    // One switch flip and one unlock give two separate records to damage, Senser.1 and Store.0.
    TapOn("Settings Head");
    TapOn("Vibration On");
    TapOn("Close Settings");
    TapOn("Store Button");
    TapOn("Random Unlock");
    // The same 5.5 s as the unlock takes in the test above, here in one wait.
    Seconds(5.5f);
    ASSERT_TRUE(Saved("Senser.1").is_object());
    ASSERT_TRUE(Saved("Store.0").is_object());

    // Every saved file cut off half-way, as a crash in the middle of a write would leave it without the atomic rename.
    const auto kept = std::filesystem::temp_directory_path() / (dataDir.filename().string() + "-damaged");
    std::filesystem::remove_all(kept);
    std::filesystem::copy(dataDir, kept, std::filesystem::copy_options::recursive);
    env.reset();
    int damaged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kept / "data")) {
        if (entry.path().extension() != ".json") continue;
        // Every file gets the same text whatever it held before. Its objects are never closed, so
        // it cannot be parsed as JSON.
        std::ofstream(entry.path(), std::ios::trunc) << "{\"Store.0\": {\"idSelectedProduct\": ";
        ++damaged;
    }
    // Without this, an empty data folder would let the test pass with nothing damaged.
    ASSERT_GT(damaged, 0);
    {
        platform::RuntimeOptions o;
        o.assetRoot = HUBRUSH_SOURCE_ASSETS;
        o.dataDir = kept.string();
        o.seed = 7;
        platform::Runtime again(o);
        again.GetLog().SetEcho(false);
        again.LoadSceneNow("Loading");
        for (int i = 0; i < 3; ++i) again.Step(1.0f / 60.0f);
        ASSERT_NE(again.ActiveScene(), nullptr);
        EXPECT_EQ(again.ActiveScene()->Name(), "Main");
        auto& store = again.Assets().Load<Engine::Store::Store>("Store");
        // The selected id must be a valid index, from 0 up to one less than the number of
        // products, and the store must agree that this product is selected.
        EXPECT_GE(store.GetIDSelectedProduct(), 0);
        EXPECT_LT(store.GetIDSelectedProduct(), store.GetTotalProducts());
        EXPECT_EQ(store.GetProductState(store.GetIDSelectedProduct()), ProductStatue::Selected);
        // No value is checked; the load itself has to get through without throwing.
        again.Assets().Load<Engine::Senser::SenserInfo>("VibrationSenser");
    }
    // Looks for the marker anywhere in the name, since the renamed file may carry more text around
    // it.
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kept / "data"))
        keptAside += entry.path().filename().string().find(".damaged") != std::string::npos ? 1 : 0;
    EXPECT_GE(keptAside, 2) << "the damaged store and switch files are kept for a look";
    std::filesystem::remove_all(kept);
}
