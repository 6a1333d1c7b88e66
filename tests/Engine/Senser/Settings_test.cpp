/*
 * Checks on/off switches that keep their state in numbered save files, and the settings screen
 * that shows and flips them. Make loads a switch together with its saved record, and Saved reads
 * the file from disk, so a test can tell a stored change from one that is only in memory. The
 * number in _idData picks the file, which lets a second Make with the same number stand for a
 * restart. The screen tests load a scene from JSON and press its buttons in code.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Engine/DI/DIContainer.h"
#include "Engine/RuntimeFixture.h"
#include "Engine/Senser/SenserInfo.h"
#include "Main/UI/SettingsView.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Scene.h"
#include "support/TestRuntime.h"

using Engine::DI::DIContainer;
using Engine::Senser::ISenser;
using Engine::Senser::SenserInfo;

namespace {

class SettingsTest : public gametest::RuntimeTest {
protected:
    // The container is static while the switches belong to the runtime, so the bindings are
    // cleared before the runtime is destroyed.
    void TearDown() override {
        DIContainer::Clear<ISenser>();
        RuntimeTest::TearDown();
    }
    // A switch as a designer would set it, loaded (so its saved record is read).
    SenserInfo& Make(const nlohmann::json& fields) { return LoadAsset<SenserInfo>(fields); }
    // Gives null for a slot that has never been written, which is how the tests state that nothing
    // was saved. A file without the expected key gives null too, because operator[] on a non-const
    // json value adds a null entry.
    nlohmann::json Saved(int slot) const {
        const auto file = dataDir / "data" / ("Engine.Senser.SenserInfo+DataSenser." + std::to_string(slot) + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return nlohmann::json::parse(std::ifstream(file))["Senser." + std::to_string(slot)];
    }
};

TEST_F(SettingsTest, AResetSwitchStartsOnAndTheFirstFlipSavesAndReportsOff) {
    // The asset itself says off, so the true seen below can only come from the reset.
    auto& sound = Make({{"_idData", 0}, {"_data", {{"isEnable", false}}}});
    sound.ResetData(0);
    EXPECT_TRUE(sound.isEnable());
    EXPECT_EQ(Saved(0), nullptr) << "a reset is not saved";
    std::vector<bool> heard;
    const auto id = sound.onSwitch().Subscribe([&](bool v) { heard.push_back(v); });
    sound.SwitchEnable();
    EXPECT_FALSE(sound.isEnable());
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(Saved(0)["isEnable"], false);
    // The handler holds a reference to the local vector, so it is removed before that vector goes
    // out of scope.
    sound.onSwitch().Unsubscribe(id);
}

TEST_F(SettingsTest, SetEnableToTheCurrentValueNeitherSavesNorReports) {
    auto& sound = Make({{"_idData", 3}});
    int heard = 0;
    sound.onSwitch().Subscribe([&](bool) { ++heard; });
    // With neither a record in the asset nor a saved file the switch starts on, so this call
    // changes nothing.
    sound.SetEnable(true);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Saved(3), nullptr);
    sound.SetEnable(false);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Saved(3)["isEnable"], false);
}

TEST_F(SettingsTest, TwoSlotsAreSavedApartAndSurviveARestart) {
    Make({{"_idData", 0}}).SwitchEnable();
    Make({{"_idData", 1}});
    EXPECT_EQ(Saved(1), nullptr);
    // The same assets in a later run read their own slots.
    EXPECT_FALSE(Make({{"_idData", 0}}).isEnable());
    // Slot 1 has no file, so this switch falls back to its default, on. A shared file would have
    // made it read the off of slot 0.
    EXPECT_TRUE(Make({{"_idData", 1}}).isEnable());
}

TEST_F(SettingsTest, InjectAddsToTheListAndTheFirstRegisteredAnswers) {
    auto& sound = Make({{"_idData", 0}});
    auto& vibration = Make({{"_idData", 1}});
    sound.Inject();
    vibration.Inject();
    // Both switches are bound to the same interface, and the one injected first is returned. The
    // cast compares the address of the ISenser part of the object.
    EXPECT_EQ(DIContainer::AsSingleton(DIContainer::Bind<ISenser>()).Get(), static_cast<ISenser*>(&sound));
}

// The settings screen: a head button, a panel with two pairs of buttons.
class SettingsViewTest : public SettingsTest {
protected:
    // The view gets its two switches by asset name and not through Make. In the tests the audio
    // buttons write slot 0 and the vibration buttons slot 1. The panel starts inactive and the
    // head active, which is the closed state of the screen.
    void Load() {
        runtime->LoadSceneFromJson("Settings", R"({"objects": [
  {"id": "view", "name": "view", "components": [{"type": "Main.UI.SettingsView",
     "_settingPanel": {"ref": "panel"}, "_settingHead": {"ref": "head"},
     "_audioOn": {"ref": "audioOn", "component": "Platform.UiButton"}, "_audioOff": {"ref": "audioOff", "component": "Platform.UiButton"},
     "_vibrateOn": {"ref": "vibrateOn", "component": "Platform.UiButton"}, "_vibrateOff": {"ref": "vibrateOff", "component": "Platform.UiButton"},
     "_audioInfo": {"asset": "SoundSenser"}, "_vibrationInfo": {"asset": "VibrationSenser"}}]},
  {"id": "head", "name": "head"},
  {"id": "panel", "name": "panel", "active": false, "children": [
    {"id": "audioOn", "name": "audioOn", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiButton"}]},
    {"id": "audioOff", "name": "audioOff", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiButton"}]},
    {"id": "vibrateOn", "name": "vibrateOn", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiButton"}]},
    {"id": "vibrateOff", "name": "vibrateOff", "components": [{"type": "Platform.UiRect"}, {"type": "Platform.UiButton"}]}]}
]})");
        Step();
        // Relies on the view being the first object in the scene text above.
        view = runtime->ActiveScene()->Roots()[0]->FindComponent<Main::UI::SettingsView>();
    }
    // Looks at the root objects and their direct children, which covers the buttons under the
    // panel. Anything nested deeper ends in the throw.
    platform::SceneObject& Object(const std::string& name) {
        for (platform::SceneObject* root : runtime->ActiveScene()->Roots()) {
            if (root->Name() == name) return *root;
            for (platform::SceneNode* child : root->Node().Children())
                if (child->Owner().Name() == name) return child->Owner();
        }
        throw std::runtime_error("no object " + name);
    }
    platform::UiButton& Button(const std::string& name) { return *Object(name).FindComponent<platform::UiButton>(); }
    Main::UI::SettingsView* view = nullptr;
};

TEST_F(SettingsViewTest, OpeningShowsTheButtonOfEachSwitchAndAPressFlipsAndSwapsIt) {
    Load();
    // The same call opens and closes: here it shows the panel and hides the head, and at the end
    // of the test it does the reverse.
    view->SwitchPanel();
    EXPECT_TRUE(view->isShowed());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(Object("panel").IsActiveSelf());
    EXPECT_FALSE(Object("head").IsActiveSelf());
    EXPECT_TRUE(Object("audioOn").IsActiveSelf());
    EXPECT_FALSE(Object("audioOff").IsActiveSelf());

    // The visible button stands for the current state. Pressing "on" therefore turns the switch
    // off, saves that and swaps in the "off" button.
    Button("audioOn").Click();
    EXPECT_FALSE(Object("audioOn").IsActiveSelf());
    EXPECT_TRUE(Object("audioOff").IsActiveSelf());
    EXPECT_EQ(Saved(0)["isEnable"], false);
    EXPECT_EQ(Saved(1), nullptr) << "vibration untouched";
    Button("audioOff").Click();
    EXPECT_TRUE(Object("audioOn").IsActiveSelf());
    Button("vibrateOn").Click();
    EXPECT_TRUE(Object("vibrateOff").IsActiveSelf());
    EXPECT_EQ(Saved(1)["isEnable"], false);

    view->SwitchPanel();
    EXPECT_FALSE(view->isShowed());
    EXPECT_FALSE(Object("panel").IsActiveSelf());
    EXPECT_TRUE(Object("head").IsActiveSelf());
}

TEST_F(SettingsViewTest, ReopeningShowsTheSavedStateOfBothSwitches) {
    Load();
    view->Show();
    Button("vibrateOn").Click();
    view->Hide();
    // A change made elsewhere shows only when the panel opens again.
    runtime->Assets().Load<SenserInfo>("SoundSenser").SetEnable(false);
    // While the panel is closed the view does not follow the switch, so the old button is still
    // the active one until Show reads both switches again.
    EXPECT_TRUE(Object("audioOn").IsActiveSelf());
    view->Show();
    EXPECT_FALSE(Object("audioOn").IsActiveSelf());
    EXPECT_TRUE(Object("audioOff").IsActiveSelf());
    EXPECT_TRUE(Object("vibrateOff").IsActiveSelf());
}

}  // namespace
