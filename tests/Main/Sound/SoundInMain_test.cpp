// The sounds of a real level: the shipped "Main" scene played headless with
// a sound-events component added to it, through pointer presses to a win.

#include <gtest/gtest.h>

#include <string>

#include "Engine/Input/ControllerInputs.h"
#include "Engine/RuntimeFixture.h"
#include "Engine/Senser/SenserInfo.h"
#include "Main/GameManager.h"
#include "Main/Sound/SoundEvents.h"
#include "platform/audio/AudioSystem.h"

namespace {

class SoundInMain : public gametest::RuntimeTest {
protected:
    void TearDown() override {
        env.reset();
        Engine::Input::ControllerInputs::s_EnableInputs = false;
        RuntimeTest::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    void Queue(platform::PointerAction a, glm::vec2 p) { runtime->GetPointer().Queue({a, p}); }
    void PressHoldRelease(glm::vec2 at, float seconds) {
        Queue(platform::PointerAction::Press, at);
        Frames(1);
        Queue(platform::PointerAction::Move, at);
        Frames(static_cast<int>(seconds * 60.0f));
        Queue(platform::PointerAction::Release, at);
        Frames(1);
    }
    // Loads the scene with the sound component added, starts the level and
    // plays it to its end.
    void PlayTheFirstLevel(bool soundOn) {
        runtime->LoadSceneNow("Main");
        runtime->Assets().Load<Engine::Senser::SenserInfo>("SoundSenser").SetEnable(soundOn);
        runtime->CreateObject("Sound").AddComponent<Main::Sound::SoundEvents>();
        Frames(2);
        Queue(platform::PointerAction::Press, {270, 480});  // the menu's tap field
        Frames(1);
        Queue(platform::PointerAction::Release, {270, 480});
        Frames(1);
        ASSERT_TRUE(GameManager::IsStarted());
        holdTicks = 0;
        for (int press = 0; press < 12 && !GameManager::isFinished(); ++press) {
            const uint64_t before = Started("tick");
            PressHoldRelease({270, 250}, 2.5f);
            holdTicks = std::max(holdTicks, Started("tick") - before);
            Frames(60);
        }
        for (int i = 0; i < 60 * 30 && !GameManager::isFinished(); i += 60) Frames(60);
        Frames(10);
    }
    platform::AudioSystem& Audio() { return runtime->GetSubsystem<platform::AudioSystem>(); }
    uint64_t Started(const std::string& sound) { return Audio().Started(Audio().Bank().Find(sound)); }

    uint64_t holdTicks = 0;
};

TEST_F(SoundInMain, AWonLevelTicksWhilePowerGrowsBoomsAtHubStrikesAndEndsWithTheWinJingle) {
    PlayTheFirstLevel(true);
    ASSERT_TRUE(GameManager::IsCompleted());
    // A 2.5 s hold climbs several whole steps of power, one tick each.
    EXPECT_GE(holdTicks, 5u);
    EXPECT_GE(Started("boom"), 1u) << "the enemy hub was struck";
    EXPECT_EQ(Started("win"), 1u);
    EXPECT_EQ(Started("lose"), 0u);
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), Audio().Started());
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

TEST_F(SoundInMain, WithTheSoundSwitchOffTheWholeLevelIsSilent) {
    PlayTheFirstLevel(false);
    ASSERT_TRUE(GameManager::IsCompleted());
    EXPECT_EQ(Audio().Started(), 0u);
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), 0u);
    EXPECT_TRUE(exceptions.empty()) << exceptions.front();
}

}  // namespace
