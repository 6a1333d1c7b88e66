/*
 * Runs the audio system in a headless runtime on a temporary asset folder holding generated WAV
 * clips and a JSON sound bank. A play is either refused at once with a reason or waits in a queue
 * until a frame moves the mixer on through the null output, which offers samples to read only when
 * mixing is turned on. The runtime is built on first use, so a test that needs a different default
 * bank must write it before touching the runtime. Other banks are written under their own names
 * and loaded explicitly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioOutput.h"
#include "platform/core/Exceptions.h"
#include "support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

using platform::AudioSystem;
using platform::PlayResult;

// WAV fields are little-endian, so the low byte goes first: 0x1234 is written as 34 12 whatever
// the machine's own byte order.
void Put16(std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v & 0xff)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

// A PCM WAV of 8- or 16-bit samples (interleaved when channels > 1).
void WriteWav(const fs::path& path, int rate, int channels, int bits, const std::vector<float>& samples) {
    std::ofstream f(path, std::ios::binary);
    // The vector holds the values of all channels, so this is the whole data size: 4800 mono
    // 16-bit samples give 9600 bytes.
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file. What follows is 4 for WAVE, 24 for
    // the fmt chunk and 8 for the data header, 36 in all, plus the samples.
    Put32(f, 36 + bytes);
    f.write("WAVEfmt ", 8);
    // The fmt body is 16 bytes long, and format 1 means uncompressed PCM.
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, static_cast<uint16_t>(channels));
    Put32(f, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per sample frame: 96000 and 2 for 48 kHz mono at 16 bits.
    Put32(f, static_cast<uint32_t>(rate * channels * bits / 8));
    Put16(f, static_cast<uint16_t>(channels * bits / 8));
    Put16(f, static_cast<uint16_t>(bits));
    f.write("data", 4);
    Put32(f, bytes);
    for (float s : samples) {
        // 16-bit samples are signed and 8-bit ones unsigned around 128, so 0.8 becomes 26214 or
        // 230. Levels must stay within -1..1 to fit.
        if (bits == 16) Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.0f))));
        else f.put(static_cast<char>(static_cast<uint8_t>(std::lround(128.0f + s * 127.0f))));
    }
}

// An asset folder of its own with audio/Sounds.json and its clips.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running side by side out of each other's
        // folders. A folder left by an earlier run is cleared first.
        root_ = fs::temp_directory_path() /
                ("hubrush-audio-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "audio");
        // 0.1 s at 48 kHz of a steady level, so gains read off directly.
        WriteWav(root_ / "audio" / "beep.wav", 48000, 1, 16, std::vector<float>(4800, 0.5f));
        WriteWav(root_ / "audio" / "other.wav", 48000, 1, 16, std::vector<float>(4800, 0.25f));
        WriteBank(R"({"voices": 4, "sounds": {
            "beep": {"file": "beep.wav", "cooldown": 0.1},
            "other": {"file": "other.wav", "volume": 0.5, "cooldown": 0}}})");
    }
    void TearDown() override {
        // The runtime goes first, while its asset folder still exists. The error_code form keeps a
        // failed removal from throwing.
        env_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void WriteBank(const std::string& text, const std::string& name = "Sounds.json") {
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a loader opens the file.
        std::ofstream(root_ / "audio" / name) << text;
    }
    platform::Runtime& Rt() {
        // Built once and then reused; after env_.reset() the next call builds a new one.
        if (!env_) env_ = std::make_unique<testsupport::TestRuntime>(root_.string());
        return env_->Get();
    }
    AudioSystem& Audio() { return Rt().GetSubsystem<AudioSystem>(); }
    // Casting to a reference throws std::bad_cast if the runtime uses another kind of output.
    platform::NullAudioOutput& Null() { return dynamic_cast<platform::NullAudioOutput&>(Audio().Output()); }
    // Has the null output mix, so that a test can read what would be heard.
    void Listen() { Null().SetMixing(true); }
    // A 60th of a second is 800 sample frames at 48 kHz, so the 4800-frame clips last six of these
    // steps.
    void Frame() { Rt().Step(1.0f / 60.0f); }

    fs::path root_;
    std::unique_ptr<testsupport::TestRuntime> env_;
};

TEST_F(AudioTest, AHeadlessRuntimePlaysThroughTheNullOutputEveryFrame) {
    ASSERT_TRUE(Audio().Output().IsNull());
    EXPECT_EQ(Audio().Bank().Size(), 2u);
    // The first pass runs seven frames, about 0.117 s, so the 0.1 s cool-down is over when the
    // second pass plays beep again.
    for (bool listening : {false, true}) {
        SCOPED_TRACE(listening);
        Null().SetMixing(listening);
        EXPECT_EQ(Audio().Play("beep"), PlayResult::Queued);
        Frame();
        EXPECT_EQ(Audio().Mixer().ActiveVoices(), 1);
        if (listening) {
            // One frame of audio at 48 kHz, the clip at its recorded level.
            ASSERT_EQ(Null().LastBlock().size(), 800u);
            EXPECT_NEAR(Null().LastBlock()[100], 0.5f, 1e-3f);
        } else {
            EXPECT_TRUE(Null().LastBlock().empty());  // nobody hears it: nothing mixed
        }
        // Six frames cover the clip's 4800 samples and the voice still counts then; the seventh
        // finds it finished.
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(Audio().Mixer().ActiveVoices(), 1);
        Frame();  // the 0.1 s clip is over
        EXPECT_EQ(Audio().Mixer().ActiveVoices(), 0);
        if (listening) {
            EXPECT_EQ(Null().LastBlock()[400], 0.0f);
        }
    }
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), 2u);
}

TEST_F(AudioTest, ASoundPlayedAgainWithinItsCooldownIsDropped) {
    EXPECT_EQ(Audio().Play("beep"), PlayResult::Queued);
    EXPECT_EQ(Audio().Play("beep"), PlayResult::CoolingDown);
    // A sound without a cool-down, and another sound, are not held back.
    EXPECT_EQ(Audio().Play("other"), PlayResult::Queued);
    EXPECT_EQ(Audio().Play("other"), PlayResult::Queued);
    for (int i = 0; i < 5; ++i) Frame();  // 0.083 s
    EXPECT_EQ(Audio().Play("beep"), PlayResult::CoolingDown);
    Frame();  // 0.1 s
    EXPECT_EQ(Audio().Play("beep"), PlayResult::Queued);
    // Two plays of each sound. The last beep is included although no frame has mixed it yet, so
    // this counts accepted plays, not voices.
    EXPECT_EQ(Audio().Started(), 4u);
    EXPECT_EQ(Audio().Started(Audio().Bank().Find("beep")), 2u);
    EXPECT_EQ(Audio().DroppedByCooldown(), 2u);
}

TEST_F(AudioTest, VolumesMultiply) {
    // Without this LastBlock would be empty and there would be no sample to read.
    Listen();
    Audio().SetMasterVolume(0.5f);
    Audio().Play("other", 2.0f);  // 0.25 sample * 0.5 own * 2 play * 0.5 master
    Frame();
    EXPECT_NEAR(Null().LastBlock()[10], 0.125f, 1e-3f);
}

TEST_F(AudioTest, AnUnknownSoundIsRefusedWithoutTouchingTheMixer) {
    EXPECT_EQ(Audio().Play("nope"), PlayResult::UnknownSound);
    // Play also takes a sound's number; with two sounds in the bank, 99 and -1 are both out of
    // range.
    EXPECT_EQ(Audio().Play(99), PlayResult::UnknownSound);
    EXPECT_EQ(Audio().Play(-1), PlayResult::UnknownSound);
    Frame();
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), 0u);
}

TEST_F(AudioTest, PitchAndVolumeVariationRepeatForASeedAndStayInRange) {
    WriteBank(R"({"sounds": {"beep": {"file": "beep.wav", "cooldown": 0, "pitchVariation": 0.2,
                                     "volumeVariation": 0.5}}})",
              "Varied.json");
    auto playTen = [&](uint64_t seed) {
        // Destroys the old runtime before the new one is built; with the assignment alone both
        // would exist for a moment.
        env_.reset();
        env_ = std::make_unique<testsupport::TestRuntime>(root_.string(), seed);
        Audio().LoadBank("audio/Varied.json");
        Listen();
        std::vector<float> peaks;
        for (int i = 0; i < 10; ++i) {
            Audio().Play("beep");
            Frame();
            // The clip is steady, so one sample shows this play's volume: 0.5 at full gain, 0.25
            // at half.
            peaks.push_back(Null().LastBlock()[50]);
            // With the frame above this makes 0.15 s. Even at pitch 0.8 the clip lasts only 0.125
            // s, so plays do not overlap and add up.
            for (int k = 0; k < 8; ++k) Frame();
        }
        return peaks;
    };
    const auto a = playTen(3), b = playTen(3), c = playTen(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (float p : a) {
        EXPECT_GE(p, 0.25f - 1e-3f);
        EXPECT_LE(p, 0.5f + 1e-3f);
    }
}

TEST_F(AudioTest, SoundDoesNotShiftTheGamesRandomNumbers) {
    // The reference is the first number drawn before any sound is played. The second runtime
    // starts the sequence again and must give the same number after a play.
    const float quiet = Rt().GetRandom().Value();
    env_.reset();
    Audio().Play("beep");
    EXPECT_EQ(Rt().GetRandom().Value(), quiet);
}

TEST_F(AudioTest, ClipsOfOtherFormatsAreConvertedToMonoAtTheMixerRate) {
    // 0.1 s of 8-bit stereo at 24 kHz, left and right apart.
    std::vector<float> stereo;
    // 2400 pairs at 24 kHz are 0.1 s, about 4800 samples at 48 kHz, and the mean of 0.8 and 0 is
    // the 0.4 expected below.
    for (int i = 0; i < 2400; ++i) stereo.insert(stereo.end(), {0.8f, 0.0f});
    WriteWav(root_ / "audio" / "stereo.wav", 24000, 2, 8, stereo);
    WriteBank(R"({"sounds": {"s": {"file": "stereo.wav"}}})", "Stereo.json");
    Audio().LoadBank("audio/Stereo.json");
    const auto& clip = Audio().Bank().Clip(0);
    EXPECT_EQ(clip.SampleRate(), 48000);
    EXPECT_NEAR(clip.Seconds(), 0.1, 0.002);
    EXPECT_NEAR(clip.Samples()[2000], 0.4f, 0.02f);
}

TEST_F(AudioTest, ABadBankNamesItsFileAndFieldAndKeepsTheOldOne) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"sounds": {"a": {"file": "beep.wav", "volume": 9}}})",
         "audio/Bad.json: /sounds/a/volume: expected a gain in 0..4"},
        {R"({"sounds": {"a": {"file": "beep.wav", "cooldown": -1}}})",
         "audio/Bad.json: /sounds/a/cooldown: expected seconds in 0..10"},
        {R"({"voices": 100, "sounds": {}})", "audio/Bad.json: /voices: expected a whole number of voices in 1..48"},
        {R"({"sounds": {"a": {"file": "missing.wav"}}})", "audio/Bad.json: /sounds/a/file: cannot read 'missing.wav'"},
        {R"({"sounds": {"a": {"volume": 1}}})", "audio/Bad.json: /sounds/a: a sound needs a \"file\""},
        {R"({"sounds": {"a": {"file": "beep.wav", "loud": true}}})",
         "audio/Bad.json: /sounds/a/loud: unknown field \"loud\""},
        {R"({"voices": 4})", "audio/Bad.json: /: a sound bank needs \"sounds\""},
        {R"([1, 2])", "audio/Bad.json: /: a sound bank is a JSON object"},
    };
    // The first pass builds the runtime with the good bank from SetUp, so each failed load has two
    // sounds that it must leave in place.
    for (const Case& c : cases) {
        WriteBank(c.text, "Bad.json");
        try {
            Audio().LoadBank("audio/Bad.json");
            // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const platform::DataFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Audio().Bank().Size(), 2u) << c.text;
    }
}

TEST_F(AudioTest, ABadDefaultBankIsLoggedAndLeavesTheRuntimeRunningSilently) {
    // Overwrites the default bank before the runtime exists, so the default load itself meets the
    // error.
    WriteBank(R"({"sounds": {"a": {"file": "beep.wav", "pitchVariation": 3}}})");
    std::vector<std::string> errors;
    // Subscribed before the first Audio() call, so an error logged from then on is collected.
    Rt().GetLog().Subscribe([&](const platform::LogMessage& m) {
        if (m.level >= platform::LogLevel::Error) errors.push_back(m.text);
    });
    EXPECT_EQ(Audio().Bank().Size(), 0u);
    EXPECT_EQ(Audio().Play("a"), PlayResult::UnknownSound);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("audio/Sounds.json: /sounds/a/pitchVariation"), std::string::npos) << errors[0];
}

TEST_F(AudioTest, WhileTheApplicationIsPausedNothingIsMixedOrQueued) {
    // With a cool-down of 0 the second play cannot be refused as cooling down, which leaves the
    // pause to refuse it.
    WriteBank(R"({"sounds": {"long": {"file": "beep.wav", "cooldown": 0}}})", "Long.json");
    Audio().LoadBank("audio/Long.json");
    Audio().Play("long");
    Frame();
    ASSERT_EQ(Audio().Mixer().ActiveVoices(), 1);
    const uint64_t mixed = Audio().Mixer().FramesRendered();
    Rt().SetAppPaused(true);
    EXPECT_EQ(Audio().Play("long"), PlayResult::Paused);
    for (int i = 0; i < 20; ++i) Frame();
    // The frame that saw the pause still mixed; none after it.
    EXPECT_LE(Audio().Mixer().FramesRendered() - mixed, 800u);
    EXPECT_EQ(Audio().Mixer().ActiveVoices(), 1) << "the voice waits where it was";
    Rt().SetAppPaused(false);
    // One frame was mixed before the pause, so ten more are enough for the rest of the 0.1 s clip.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Audio().Mixer().ActiveVoices(), 0) << "and ends once resumed";
    // Still 1: the play refused during the pause was not kept for later.
    EXPECT_EQ(Audio().Mixer().VoicesStarted(), 1u);
}

TEST_F(AudioTest, PlayingFromTheFrameNeverWaitsForTheMixer) {
    // Nothing drains the queue between these plays: each one returns at
    // once, and the queue's end is reported instead of blocking.
    WriteBank(R"({"sounds": {"x": {"file": "beep.wav", "cooldown": 0}}})", "Burst.json");
    Audio().LoadBank("audio/Burst.json");
    int full = 0;
    // With no cool-down each play gets as far as the queue, which takes kCapacity of them and
    // turns away the last ten.
    for (size_t i = 0; i < platform::PlayQueue::kCapacity + 10; ++i)
        full += Audio().Play("x") == PlayResult::QueueFull ? 1 : 0;
    EXPECT_EQ(full, 10);
    EXPECT_EQ(Audio().DroppedByFullQueue(), 10u);
}

}  // namespace
