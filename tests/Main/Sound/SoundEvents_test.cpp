/*
 * Runs the sound-events component in a headless runtime and checks which sounds start, how often,
 * and what silences them. A test raises a moment through SoundCue, the Start of an end-of-level
 * state, or a hub or power source that the component watches, then reads the audio system's
 * counters. A start is counted as soon as the moment is raised, while voices and mixed samples are
 * read after a Step. Sounds have cool-downs, so a test that wants to hear the same sound again
 * lets frames pass in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Codebase/CharacterHubFolder/CharacterHubLife.h"
#include "Codebase/Logic/AddForce/PowerEnhancer/IPowerEnhancer.h"
#include "Engine/Input/ControllerInputs.h"
#include "Engine/Senser/SenserInfo.h"
#include "Engine/RuntimeFixture.h"
#include "Main/LevelStatueCompleted.h"
#include "Main/LevelStatueFailed.h"
#include "Main/Sound/SoundCue.h"
#include "Main/Sound/SoundEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioOutput.h"

namespace {

using Main::Sound::SoundCue;
using Main::Sound::SoundEvents;
using Main::Sound::SoundMoment;

// A power source that publishes what the test tells it to.
class ScriptedPower : public Codebase::Logic::AddForce::PowerEnhancer::IPowerEnhancer {
public:
    platform::Callback<int32_t>& ChangedPower() override { return power; }
    platform::Callback<float>& ChangedPowerFloat() override { return powerFloat; }
    platform::Callback<int32_t> power;
    platform::Callback<float> powerFloat;
};

// Gives a test a "Sound" component that is already in the scene and has lived through one frame.
// Tests that need a second component or a scene of their own add it on top.
class SoundEventsTest : public gametest::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The flag is static, so a change made during one test would carry over to the next.
        // TearDown puts the saved value back.
        inputs = Engine::Input::ControllerInputs::s_EnableInputs;
        sounds = &MakeComponent<SoundEvents>("Sound");
        Step();
    }
    void TearDown() override {
        Engine::Input::ControllerInputs::s_EnableInputs = inputs;
        RuntimeTest::TearDown();
    }
    platform::AudioSystem& Audio() { return runtime->GetSubsystem<platform::AudioSystem>(); }
    // Counts the starts of one sound since the test began, not the voices still sounding, so the
    // number never falls when a sound ends.
    uint64_t Started(const std::string& sound) { return Audio().Started(Audio().Bank().Find(sound)); }
    // The null output, made to mix so that a test can read what would be heard.
    const platform::NullAudioOutput& Listening() {
        // The cast to a reference throws if the output is of another type, so a test cannot go on
        // with a block that nobody mixed.
        auto& out = dynamic_cast<platform::NullAudioOutput&>(Audio().Output());
        out.SetMixing(true);
        return out;
    }
    // The component obeys this same asset, so flipping it here is what the player's sound switch
    // would do.
    Engine::Senser::SenserInfo& Switch() {
        return runtime->Assets().Load<Engine::Senser::SenserInfo>("SoundSenser");
    }
    // Frames enough for every cool-down of the bank to pass.
    void Rest() {
        // At 60 frames a second this is about 1.17 s.
        for (int i = 0; i < 70; ++i) Step();
    }

    SoundEvents* sounds = nullptr;
    bool inputs = true;
};

TEST_F(SoundEventsTest, EachMomentPlaysItsOwnSound) {
    const std::pair<SoundMoment, const char*> cases[] = {
        {SoundMoment::PowerStep, "tick"},   {SoundMoment::PanelGain, "whoosh_gain"},
        {SoundMoment::PanelLoss, "whoosh_loss"}, {SoundMoment::ObstacleHit, "thud"},
        {SoundMoment::FightBlow, "clash"},  {SoundMoment::HubStrike, "boom"},
        {SoundMoment::LevelWon, "win"},     {SoundMoment::LevelLost, "lose"},
    };
    // A sound added to the bank without a row in the table fails here.
    ASSERT_EQ(Audio().Bank().Size(), std::size(cases));
    for (const auto& [moment, sound] : cases) {
        SoundCue::Raise(moment);
        EXPECT_EQ(Started(sound), 1u) << Main::Sound::SoundMomentName(moment);
    }
    // The total equals the number of rows, so no moment started a second sound besides its own.
    EXPECT_EQ(Audio().Started(), std::size(cases));
    Step();
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), std::size(cases));
}

TEST_F(SoundEventsTest, WithTheSwitchOffNothingIsQueuedAndTurningItOnIsHeardAtOnce) {
    Switch().SetEnable(false);
    // Goes through the moments by number, so one added to the enum later is covered without
    // touching the test.
    for (int32_t m = 0; m < Main::Sound::kSoundMomentCount; ++m) SoundCue::Raise(static_cast<SoundMoment>(m));
    Main::LevelStatueCompleted().Start();
    Main::LevelStatueFailed().Start();
    EXPECT_FALSE(sounds->Play(SoundMoment::FightBlow));
    // Leaves time for anything wrongly held back while the switch was off to come out before the
    // counters are read.
    Rest();
    EXPECT_EQ(Audio().Started(), 0u);
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), 0u);
    EXPECT_EQ(Audio().DroppedByCooldown(), 0u);  // not even asked

    // Flips the switch from off to on. There is no Step before the next raise, because the switch
    // has to take effect within the same frame.
    Switch().SwitchEnable();
    SoundCue::Raise(SoundMoment::ObstacleHit);
    EXPECT_EQ(Started("thud"), 1u);
}

TEST_F(SoundEventsTest, TurningTheSwitchOffStopsAJingleThatIsPlaying) {
    const auto& out = Listening();
    Main::LevelStatueCompleted().Start();
    for (int i = 0; i < 10; ++i) Step();
    // The jingle must still be sounding after these ten frames, or the silence checked below would
    // prove nothing.
    ASSERT_EQ(Audio().Mixer().ActiveVoices(), 1);
    Switch().SwitchEnable();
    // Two frames are allowed for the stop to show in the voice count and in the last mixed block.
    Step();
    Step();
    EXPECT_EQ(Audio().Mixer().ActiveVoices(), 0);
    // An empty block would let the loop below pass without looking at a single sample.
    ASSERT_FALSE(out.LastBlock().empty());
    for (float s : out.LastBlock()) ASSERT_EQ(s, 0.0f);
}

TEST_F(SoundEventsTest, TheWinAndLoseJinglesComeFromTheGameStates) {
    Main::LevelStatueCompleted().Start();
    EXPECT_EQ(Started("win"), 1u);
    EXPECT_EQ(Started("lose"), 0u);
    Main::LevelStatueFailed().Start();
    EXPECT_EQ(Started("lose"), 1u);
}

TEST_F(SoundEventsTest, ABurstOfOneMomentIsHeardOncePerCooldownWithinTheVoiceLimit) {
    // A crowded fight: hundreds of blows in every frame for a second.
    for (int frame = 0; frame < 60; ++frame) {
        for (int i = 0; i < 500; ++i) SoundCue::Raise(SoundMoment::FightBlow);
        for (int i = 0; i < 50; ++i) SoundCue::Raise(SoundMoment::HubStrike);
        Step();
        ASSERT_LE(Audio().Mixer().ActiveVoices(), Audio().Mixer().VoiceLimit());
    }
    const double clash = Audio().Bank().Def(Audio().Bank().Find("clash")).cooldown;
    const double boom = Audio().Bank().Def(Audio().Bank().Find("boom")).cooldown;
    // One start at the very beginning plus one for each full cool-down in the second. With a
    // cool-down of 0.1 s that would be at most 10 + 1 = 11 starts, and the lower bound would be 10
    // / 2 = 5.
    EXPECT_LE(Started("clash"), static_cast<uint64_t>(1.0 / clash) + 1);
    EXPECT_GE(Started("clash"), static_cast<uint64_t>(1.0 / clash) / 2);
    EXPECT_LE(Started("boom"), static_cast<uint64_t>(1.0 / boom) + 1);
    // 550 raises a frame come to 33000 in the second, so repeats must be turned away without
    // filling the queue.
    EXPECT_EQ(Audio().DroppedByFullQueue(), 0u);
}

TEST_F(SoundEventsTest, ASecondComponentInTheSceneStaysSilentAndSaysSo) {
    auto& second = MakeComponent<SoundEvents>("More Sound");
    Step();
    EXPECT_FALSE(second.IsSounding());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'More Sound' stays silent: 'Sound' already plays"), std::string::npos) << warnings[0];
    SoundCue::Raise(SoundMoment::PanelGain);
    EXPECT_EQ(Started("whoosh_gain"), 1u);
    EXPECT_FALSE(second.Play(SoundMoment::PanelLoss));
}

// Hands the role from the first component to a second and back. The first is switched off, the
// next one takes over and is destroyed, and then the first is enabled again.
TEST_F(SoundEventsTest, ADisabledOrDestroyedComponentHearsNothing) {
    sounds->SetEnabled(false);
    SoundCue::Raise(SoundMoment::ObstacleHit);
    Main::LevelStatueCompleted().Start();
    EXPECT_EQ(Audio().Started(), 0u);

    // Another one may take over once the first is off.
    auto& next = MakeComponent<SoundEvents>("Next");
    Step();
    EXPECT_TRUE(next.IsSounding());
    DestroyNow(next.Owner());
    // With one listener disabled and the other destroyed, a raise must find nobody and must not
    // touch the destroyed component.
    SoundCue::Raise(SoundMoment::ObstacleHit);
    Main::LevelStatueFailed().Start();
    EXPECT_EQ(Audio().Started(), 0u);
    EXPECT_TRUE(exceptions.empty());

    // No Step follows, so enabling alone has to make the component listen again.
    sounds->SetEnabled(true);
    SoundCue::Raise(SoundMoment::ObstacleHit);
    EXPECT_EQ(Started("thud"), 1u);
}

TEST_F(SoundEventsTest, AHubLosingHealthBooms) {
    runtime->LoadSceneFromJson("Hubs", R"({"objects": [
        {"name": "Sound", "components": [{"type": "Main.Sound.SoundEvents"}]},
        {"name": "Hub", "components": [{"type": "Codebase.CharacterHubFolder.CharacterHubLife", "_healthCount": 5}]}]})");
    // The loaded scene brings its own component, so the test works with this one and not with the
    // fixture's sounds.
    auto* events = runtime->FindFirstComponent<SoundEvents>();
    auto* hub = runtime->FindFirstComponent<Codebase::CharacterHubFolder::CharacterHubLife>();
    ASSERT_TRUE(events && hub);
    events->WatchHub(*hub);
    events->WatchHub(*hub);  // twice: still one boom per strike
    Step();                  // the hub announces its full health: no boom
    EXPECT_EQ(Started("boom"), 0u);
    // Health goes from 5 to 3, a real loss, and the boom is counted without waiting for a frame.
    hub->TryAddDamage(2);
    EXPECT_EQ(Started("boom"), 1u);
    // Lets the boom's cool-down run out, so that silence after the next two calls can only mean
    // that they were no strikes.
    Rest();
    hub->TryAddDamage(0);   // raised without a change
    hub->TryAddDamage(-3);  // health never rises
    EXPECT_EQ(Started("boom"), 1u);
    // The damage is larger than the 3 health left. The hub ends at 0 and this still counts as one
    // strike.
    hub->TryAddDamage(9);
    EXPECT_EQ(Started("boom"), 2u);
    Rest();
    hub->TryAddDamage(1);  // already at 0
    EXPECT_EQ(Started("boom"), 2u);
}

TEST_F(SoundEventsTest, ThePlayersPowerTicksAtEachWholeStepOnly) {
    ScriptedPower power;
    sounds->WatchPlayerPower(power);
    // Watching the same source twice must not double the ticks.
    sounds->WatchPlayerPower(power);
    const int32_t published[] = {1, 1, 1, 2, 2, 3, 3, 3, 3, 1, 2};  // the last two: a new hold
    for (int32_t p : published) {
        power.power.Invoke(p);
        for (int i = 0; i < 4; ++i) Step();  // past the tick's cool-down
    }
    // The ticks fall on 1, 2, 3 and then, after the drop, on 1 and 2. Repeats of the same number
    // stay silent.
    EXPECT_EQ(Started("tick"), 5u);
}

TEST_F(SoundEventsTest, ALongHoldTicksHigherUpToItsCeiling) {
    ScriptedPower power;
    sounds->WatchPlayerPower(power);
    const auto& out = Listening();
    // A tick's length in sounding samples tells its pitch.
    auto tickFrames = [&](int32_t p) {
        power.power.Invoke(p);
        uint64_t frames = 0;
        for (int i = 0; i < 30; ++i) {
            Step();
            for (float s : out.LastBlock()) frames += s != 0.0f ? 1 : 0;
            if (Audio().Mixer().ActiveVoices() == 0) break;
        }
        return frames;
    };
    // The calls run from left to right with rising powers, so each one is a new step and gives a
    // tick.
    const uint64_t low = tickFrames(1), mid = tickFrames(20), top = tickFrames(500), top2 = tickFrames(900);
    EXPECT_GT(low, mid);
    EXPECT_GT(mid, top);
    // Powers 500 and 900 give ticks of equal length, so both are already at the pitch ceiling.
    EXPECT_EQ(top, top2);
}

}  // namespace
