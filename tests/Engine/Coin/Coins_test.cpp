/*
 * Checks coin storage, the shortening of large numbers and the labels that show a balance.
 * CoinsTest builds a balance asset from JSON fields, listens to its updates and reads the save
 * file back from disk. CoinLabelsTest builds on it by injecting such an asset and then loading a
 * scene with one label component. CounterTest leaves the asset out and drives a counter on a bare
 * text component, where counting advances only through stepped frames.
 */
#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/Coin/CoinsCounter.h"
#include "Engine/Coin/CoinsData.h"
#include "Engine/DI/DIContainer.h"
#include "Engine/Normal/Normalization.h"
#include "Engine/RuntimeFixture.h"
#include "Main/UI/Coin/TotalCoinsCountText.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Scene.h"

using Engine::Coin::CoinsCounter;
using Engine::Coin::CoinsData;
using Engine::Coin::ICoinsData;
using Engine::Coin::OperationType;
using Engine::Coin::ParametersUpdate;
using Engine::DI::DIContainer;
using Engine::Normal::Normalization;

namespace {

// The unit is picked before rounding: 999999 is below a million, so it is divided by 1000 and
// 999.999 rounds up to 1000.0K. Below a thousand the decimal format is not applied, which is why
// 999.4 reads 999.
TEST(Normalization, ShortensFromAThousandWithOneDecimal) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.0f, "0"},         {999.0f, "999"},     {999.4f, "999"},     {1000.0f, "1.0K"},   {1500.0f, "1.5K"},
        {999999.0f, "1000.0K"}, {2000000.0f, "2.0M"}, {1e9f, "1.0B"}, {1e12f, "1.0T"},  {2.5e13f, "25.0T"}};
    for (const auto& [score, text] : cases) EXPECT_EQ(Normalization::NormalizeScore(score, "0.0"), text) << score;
    EXPECT_EQ(Normalization::NormalizeScore(1234.0f, "0.00"), "1.23K");
    EXPECT_EQ(Normalization::NormalizeScore(1000.0f, "0.#"), "1K");
}

class CoinsTest : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        DIContainer::ResetSingleton<ICoinsData>();
        RuntimeTest::TearDown();
    }
    CoinsData& Make(const nlohmann::json& fields) { return LoadAsset<CoinsData>(fields); }
    // Gives a null JSON value when the slot has no file, which lets a test tell a balance that was
    // never saved from a saved zero.
    nlohmann::json Saved(int slot) const {
        const auto file = dataDir / "data" / ("Engine.Coin.DataCoins." + std::to_string(slot) + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return nlohmann::json::parse(std::ifstream(file))["Coins." + std::to_string(slot)];
    }
};

TEST_F(CoinsTest, AGainIsSavedAndReportedAndANonPositiveOneIsAnArgumentError) {
    auto& coins = Make({{"_idData", 0}, {"_data", {{"totalCoins", 10}}}});
    std::vector<ParametersUpdate> heard;
    coins.onUpdate().Subscribe([&](ParametersUpdate u) { heard.push_back(u); });
    coins.AddCoins(5);
    EXPECT_EQ(coins.totalCoins(), 15);
    EXPECT_EQ(Saved(0)["totalCoins"], 15);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].total, 15);
    EXPECT_EQ(heard[0].amount, 5);
    EXPECT_EQ(heard[0].operation, OperationType::Add);
    for (int bad : {0, -3}) {
        try {
            coins.AddCoins(bad);
            ADD_FAILURE() << bad;
        } catch (const platform::ArgumentException& e) {
            EXPECT_STREQ(e.what(), "Amount can't be nigative...");
        }
    }
    EXPECT_EQ(coins.totalCoins(), 15);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(CoinsTest, RemovingTheWholeBalanceWorksAndOneMoreIsRefusedSilently) {
    auto& coins = Make({{"_idData", 2}, {"_data", {{"totalCoins", 30}}}});
    std::vector<ParametersUpdate> heard;
    coins.onUpdate().Subscribe([&](ParametersUpdate u) { heard.push_back(u); });
    // A removal that is too large, zero or negative is ignored without an exception, unlike a bad
    // AddCoins. No update is sent and no save file appears.
    coins.RemoveCoins(31);
    coins.RemoveCoins(0);
    coins.RemoveCoins(-1);
    EXPECT_EQ(coins.totalCoins(), 30);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Saved(2), nullptr);
    coins.RemoveCoins(30);
    EXPECT_EQ(coins.totalCoins(), 0);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].operation, OperationType::Minus);
    EXPECT_EQ(heard[0].amount, 30);
    EXPECT_EQ(Saved(2)["totalCoins"], 0);
}

TEST_F(CoinsTest, TheBalanceSurvivesARestartAndAResetPutsTheStartingCoinsBackUnsaved) {
    Make({{"_idData", 1}, {"_data", {{"totalCoins", 7}}}}).AddCoins(3);
    // The second asset plays the next start: its own field says 7, but the 10 saved by the first
    // one under the same id wins. ResetData then takes 100 from initCoins in memory only, so the
    // file keeps 10.
    auto& again = Make({{"_idData", 1}, {"_data", {{"totalCoins", 7}}}, {"initCoins", 100}});
    EXPECT_EQ(again.totalCoins(), 10);
    again.ResetData(1);
    EXPECT_EQ(again.totalCoins(), 100);
    EXPECT_EQ(Saved(1)["totalCoins"], 10);
    EXPECT_EQ(again.GetKey(), "Coins.1");
}

TEST_F(CoinsTest, ABalanceAtTheLimitStaysThereInsteadOfTurningNegative) {
    // The exact sum would be 2147483740, which is 93 more than an int holds, so the balance is
    // capped at 2147483647.
    auto& coins = Make({{"_idData", 4}, {"_data", {{"totalCoins", 2147483640}}}});
    coins.AddCoins(100);
    EXPECT_EQ(coins.totalCoins(), 2147483647);
}

// A label counting on its own object.
class CounterTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        text = &MakeComponent<platform::UiText>("label");
    }
    // Turns seconds into frames at 60 per second. Adding a half rounds to the nearest count, so
    // 0.35 seconds gives 21 even if the float product falls slightly short.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Step();
    }
    platform::UiText* text = nullptr;
};

TEST_F(CounterTest, AGainCountsUpInStepsAndALossJumps) {
    struct Case {
        int gain, step, steps;
    };
    // For a gain of 95 the step is 0.1 * 95 / 1 + 1 = 10.5, cut to 10; nine ticks show 90 and the
    // tenth stops at 95 instead of 100. For 5 it is 1.5, cut to 1, so five ticks are needed.
    for (const Case& c : {Case{95, 10, 10}, Case{5, 1, 5}}) {
        auto counter = std::make_shared<CoinsCounter>(platform::Ref<platform::UiText>(text), 0, 1.0f, 0.1f);
        counter->UpdateCount(c.gain, c.gain);
        EXPECT_EQ(counter->step(), c.step);
        EXPECT_TRUE(counter->isCounting());
        // Looks half an interval before the last tick and then half an interval after it, so the
        // result does not hang on the exact frame.
        Run(0.1f * static_cast<float>(c.steps) - 0.05f);
        EXPECT_TRUE(counter->isCounting()) << c.gain;
        Run(0.1f);
        EXPECT_FALSE(counter->isCounting()) << c.gain;
        EXPECT_EQ(counter->shownCoins(), c.gain);
        EXPECT_EQ(text->Text(), std::to_string(c.gain));
    }
}

TEST_F(CounterTest, AGainDuringACountRunsASecondChainToTheNewTarget) {
    auto counter = std::make_shared<CoinsCounter>(platform::Ref<platform::UiText>(text), 0, 1.0f, 0.1f);
    counter->UpdateCount(95, 95);
    Run(0.35f);  // three ticks: 30 shown
    EXPECT_EQ(counter->shownCoins(), 30);
    counter->UpdateCount(195, 100);
    EXPECT_EQ(counter->step(), 17);  // (0.1 * 165 / 1) + 1
    Run(0.1f);
    EXPECT_EQ(counter->shownCoins(), 64) << "both chains tick with the new step";
    // From 64 the remaining 131 go at 34 per interval, so the fourth interval reaches the target,
    // well within this second.
    Run(1.0f);
    EXPECT_FALSE(counter->isCounting());
    EXPECT_EQ(counter->shownCoins(), 195);
    EXPECT_EQ(text->Text(), "195");
}

TEST_F(CounterTest, ALossDuringACountStopsItAndShowsTheBalanceAtOnce) {
    auto counter = std::make_shared<CoinsCounter>(platform::Ref<platform::UiText>(text), 1000, 1.0f, 0.1f);
    counter->UpdateCount(2000, 1000);
    Run(0.25f);
    // The sign of the second argument picks the path: a loss cancels the running count and writes
    // the new total without waiting for a tick.
    counter->UpdateCount(1500, -500);
    EXPECT_FALSE(counter->isCounting());
    EXPECT_EQ(text->Text(), "1.5K");
    Run(1.0f);
    EXPECT_EQ(text->Text(), "1.5K");
    EXPECT_EQ(counter->shownCoins(), 1500);
}

TEST_F(CounterTest, ACounterDroppedMidCountLeavesTheLabelAlone) {
    auto counter = std::make_shared<CoinsCounter>(platform::Ref<platform::UiText>(text), 0, 1.0f, 0.1f);
    counter->UpdateCount(50, 50);
    Run(0.15f);
    const std::string shown = text->Text();
    // Ticks still pending at this point must neither keep the counter alive nor write to the
    // label.
    counter.reset();
    Run(1.0f);
    EXPECT_EQ(text->Text(), shown);
}

// The balance labels in a scene, with the asset registered as the injector would.
class CoinLabelsTest : public CoinsTest {
protected:
    // The asset is injected before the scene loads, so the container already holds the balance
    // when the label component is created.
    void Load(const std::string& type) {
        coins = &Make({{"_idData", 0}, {"_data", {{"totalCoins", 1500}}}});
        coins->Inject();
        runtime->LoadSceneFromJson("Coins", R"({"objects": [{"id": "label", "components": [
            {"type": "Platform.UiRect"}, {"type": "Platform.UiText"},
            {"type": ")" + type + R"(", "_textTotalCoins": {"ref": "label", "component": "Platform.UiText"}}]}]})");
        Step();
        text = runtime->ActiveScene()->Roots()[0]->FindComponent<platform::UiText>();
    }
    CoinsData* coins = nullptr;
    platform::UiText* text = nullptr;
};

TEST_F(CoinLabelsTest, ThePlainLabelShowsTheShortFormAndThenThePlainNumber) {
    Load("Main.UI.Coin.TotalCoinsText");
    EXPECT_EQ(text->Text(), "1.5K");
    coins->AddCoins(1);
    EXPECT_EQ(text->Text(), "1501");
    // The balance goes to 1502 while the label is inactive. Activating it shows the short form
    // again, whereas an update received while active prints the number in full.
    text->Owner().SetActive(false);
    coins->AddCoins(1);
    text->Owner().SetActive(true);
    EXPECT_EQ(text->Text(), "1.5K");
}

TEST_F(CoinLabelsTest, TheCountingLabelCountsGainsAndJumpsLosses) {
    Load("Main.UI.Coin.TotalCoinsCountText");
    coins->AddCoins(500);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_NE(text->Text(), "2.0K") << "still counting";
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(text->Text(), "2.0K");
    coins->RemoveCoins(1000);
    EXPECT_EQ(text->Text(), "1.0K");
}

}  // namespace
