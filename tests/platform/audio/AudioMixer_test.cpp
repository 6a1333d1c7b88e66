/*
 * Feeds requests to the mixer through Submit and pulls samples with Render, which is also when
 * waiting requests become voices. Clips hold one constant level, so an output sample is the sum of
 * level times gain, times the master volume, and starts, fades and ends can be read from single
 * samples. Replacement is judged by the sound ids still playing and by the counters. The last test
 * takes one mixer through a script with Render and another with Skip, and compares their state
 * after each step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundClip.h"

namespace {

using platform::AudioMixer;
using platform::PlayRequest;
using platform::SoundClip;

constexpr int kRate = 1000;  // small numbers keep the sample arithmetic readable

std::shared_ptr<const SoundClip> Constant(float value, size_t frames) {
    return std::make_shared<const SoundClip>(std::vector<float>(frames, value), kRate);
}

// The request holds a raw pointer to the clip, so the caller must keep the shared_ptr alive for as
// long as the mixer may play it.
PlayRequest Req(const std::shared_ptr<const SoundClip>& clip, float gain = 1.0f, int32_t sound = 0, float pitch = 1.0f) {
    PlayRequest r;
    r.clip = clip.get();
    r.gain = gain;
    r.pitch = pitch;
    r.sound = sound;
    return r;
}

std::vector<float> Render(AudioMixer& m, int frames, int channels = 1) {
    // -9 lies outside the clamped output range, so a sample that Render leaves unwritten fails the
    // comparison.
    std::vector<float> out(static_cast<size_t>(frames * channels), -9.0f);
    m.Render(out.data(), frames, channels);
    return out;
}

TEST(AudioMixer, NothingPlayedMixesSilence) {
    AudioMixer m(kRate);
    for (float s : Render(m, 300, 2)) EXPECT_EQ(s, 0.0f);
}

TEST(AudioMixer, VoicesAddUpScaledByTheirGainAndTheMasterVolume) {
    AudioMixer m(kRate);
    auto clip = Constant(0.5f, 100);
    m.Submit(Req(clip, 0.5f));
    m.Submit(Req(clip, 1.0f));
    // Set after both requests were submitted, yet it applies to them: (0.25 + 0.5) * 0.5 = 0.375.
    m.SetMasterVolume(0.5f);
    const auto out = Render(m, 10);
    EXPECT_FLOAT_EQ(out[0], (0.25f + 0.5f) * 0.5f);
    EXPECT_EQ(m.ActiveVoices(), 2);
}

TEST(AudioMixer, EveryChannelCarriesTheSameMonoMix) {
    AudioMixer m(kRate);
    auto clip = Constant(0.25f, 50);
    m.Submit(Req(clip));
    const auto out = Render(m, 4, 3);
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.25f);
}

TEST(AudioMixer, TheSumIsClampedToTheOutputRange) {
    AudioMixer m(kRate);
    auto loud = Constant(0.9f, 20);
    auto low = Constant(-0.9f, 20);
    // Three voices of 0.9 add up to 2.7 and come out as 1. The negative case needs its own mixer,
    // since these voices would still be playing and cancel it out.
    for (int i = 0; i < 3; ++i) m.Submit(Req(loud));
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 1.0f);
    AudioMixer n(kRate);
    for (int i = 0; i < 3; ++i) n.Submit(Req(low));
    EXPECT_FLOAT_EQ(Render(n, 1)[0], -1.0f);
}

TEST(AudioMixer, AVoiceEndsWithItsClipAndAHigherPitchEndsItSooner) {
    AudioMixer m(kRate);
    auto clip = Constant(0.5f, 100);
    m.Submit(Req(clip, 1.0f, 0, 1.0f));
    // At pitch 2 the 100-sample clip lasts 50 frames, at pitch 1 it lasts 100; frames 10, 60 and
    // 110 fall before, between and after the two ends.
    m.Submit(Req(clip, 1.0f, 1, 2.0f));
    const auto out = Render(m, 120);
    EXPECT_FLOAT_EQ(out[10], 1.0f);   // both
    EXPECT_FLOAT_EQ(out[60], 0.5f);   // only the slow one
    EXPECT_FLOAT_EQ(out[110], 0.0f);  // neither
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_EQ(m.VoicesStarted(), 2u);
}

TEST(AudioMixer, ALongBlockIsMixedInSeveralPassesWithoutALoss) {
    AudioMixer m(kRate);
    // Two full blocks and a partial one. The clip is 10 samples longer, so it cannot run out
    // within the range checked.
    const int frames = AudioMixer::kBlockFrames * 2 + 17;
    auto clip = Constant(0.5f, static_cast<size_t>(frames + 10));
    m.Submit(Req(clip));
    const auto out = Render(m, frames);
    for (int i = 0; i < frames; ++i) ASSERT_FLOAT_EQ(out[static_cast<size_t>(i)], 0.5f) << i;
}

TEST(AudioMixer, AtTheVoiceLimitANewSoundReplacesTheQuietestVoice) {
    AudioMixer m(kRate, 2);
    auto clip = Constant(0.1f, 1000);
    m.Submit(Req(clip, 1.0f, 1));
    m.Submit(Req(clip, 0.2f, 2));
    // Starts both voices, so the third request meets a full mixer and sound 2, at gain 0.2, gives
    // way.
    Render(m, 10);
    m.Submit(Req(clip, 1.0f, 3));
    Render(m, AudioMixer::kFadeFrames + 1);
    EXPECT_EQ(m.PlayingSounds(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(m.VoicesReplaced(), 1u);
    EXPECT_EQ(m.ActiveVoices(), 2);
}

TEST(AudioMixer, AmongEquallyLoudVoicesTheOldestIsReplaced) {
    AudioMixer m(kRate, 3);
    auto clip = Constant(0.1f, 1000);
    for (int32_t s = 1; s <= 3; ++s) m.Submit(Req(clip, 0.5f, s));
    Render(m, 1);
    // Voice 1 started first but all three are at the same point: the serial decides.
    m.Submit(Req(clip, 0.5f, 4));
    m.Submit(Req(clip, 0.5f, 5));
    // The two replaced voices are still fading after one frame, but PlayingSounds leaves them out.
    Render(m, 1);
    EXPECT_EQ(m.PlayingSounds(), (std::vector<int32_t>{3, 4, 5}));
}

TEST(AudioMixer, AVoiceFurtherAlongIsQuieterThanAFreshOneOfTheSameGain) {
    AudioMixer m(kRate, 2);
    auto clip = Constant(0.1f, 1000);
    m.Submit(Req(clip, 1.0f, 1));
    Render(m, 800);  // sound 1 has a fifth left
    m.Submit(Req(clip, 1.0f, 2));
    Render(m, 10);
    // Sound 1 now has 190 of its 1000 frames left and sound 2 has 990, so at equal gain sound 1
    // counts as the quieter.
    m.Submit(Req(clip, 1.0f, 3));
    Render(m, 1);
    EXPECT_EQ(m.PlayingSounds(), (std::vector<int32_t>{2, 3}));
}

TEST(AudioMixer, AReplacedVoiceFadesOutInsteadOfStoppingAtOnce) {
    AudioMixer m(kRate, 1);
    auto a = Constant(0.5f, 2000);
    // The new sound is silent, so the output is the old voice's fade alone: from 0.5 through about
    // 0.25 halfway down to exactly 0.
    auto silent = Constant(0.0f, 2000);
    m.Submit(Req(a, 1.0f, 1));
    Render(m, 5);
    m.Submit(Req(silent, 1.0f, 2));
    const auto out = Render(m, AudioMixer::kFadeFrames + 5);
    EXPECT_GT(out[0], 0.45f);
    EXPECT_LT(out[AudioMixer::kFadeFrames / 2], 0.3f);
    EXPECT_GT(out[AudioMixer::kFadeFrames / 2], 0.2f);
    EXPECT_EQ(out[AudioMixer::kFadeFrames + 2], 0.0f);
    // Falling all the way: no step larger than one fade increment.
    for (int i = 1; i < AudioMixer::kFadeFrames; ++i)
        ASSERT_LE(out[static_cast<size_t>(i - 1)] - out[static_cast<size_t>(i)], 0.5f / AudioMixer::kFadeFrames + 1e-6f);
}

TEST(AudioMixer, ABurstBeyondEverySlotNeverExceedsTheVoiceLimit) {
    AudioMixer m(kRate, AudioMixer::kMaxVoiceLimit);
    auto clip = Constant(0.01f, 5000);
    for (int round = 0; round < 4; ++round) {
        // The four rounds send 400 requests, and each counts as started even if a later one soon
        // takes its place.
        for (int i = 0; i < 100; ++i) m.Submit(Req(clip, 1.0f, i));
        Render(m, 2);
        EXPECT_EQ(m.ActiveVoices(), AudioMixer::kMaxVoiceLimit);
    }
    EXPECT_EQ(m.VoicesStarted(), 400u);
}

TEST(AudioMixer, StopAllFadesEveryVoiceAndDropsTheWaitingRequests) {
    AudioMixer m(kRate, 4);
    auto clip = Constant(0.25f, 5000);
    m.Submit(Req(clip, 1.0f, 1));
    m.Submit(Req(clip, 1.0f, 2));
    Render(m, 10);
    m.Submit(Req(clip, 1.0f, 3));
    // Nothing was rendered since sound 3 was submitted, so it is still waiting and is dropped
    // before it becomes a voice.
    m.StopAll();
    const auto out = Render(m, AudioMixer::kFadeFrames + 10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);  // the two playing ones, fading from full
    EXPECT_EQ(out[AudioMixer::kFadeFrames + 1], 0.0f);
    EXPECT_EQ(m.VoicesStarted(), 2u) << "the waiting request was dropped";
    EXPECT_EQ(m.ActiveVoices(), 0);
    // Playing again afterwards works as before.
    m.Submit(Req(clip, 1.0f, 4));
    EXPECT_FLOAT_EQ(Render(m, 1)[0], 0.25f);
}

TEST(AudioMixer, ValuesOutsideTheirRangesAreClamped) {
    struct Case {
        const char* what;
        int limit;
        int expectedLimit;
        float master;
        float expectedMaster;
    };
    const Case cases[] = {
        {"zero voices", 0, 1, 0.5f, 0.5f},
        {"too many voices", 1000, AudioMixer::kMaxVoiceLimit, 2.0f, 1.0f},
        {"negative volume", 4, 4, -1.0f, 0.0f},
        {"not a number", 4, 4, std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        AudioMixer m(kRate);
        m.SetVoiceLimit(c.limit);
        // A NaN compares false with every number, so a plain range check would let it through;
        // here it must end up as 0.
        m.SetMasterVolume(c.master);
        EXPECT_EQ(m.VoiceLimit(), c.expectedLimit) << c.what;
        EXPECT_EQ(m.MasterVolume(), c.expectedMaster) << c.what;
    }
}

TEST(AudioMixer, ARequestWithoutSamplesIsRefused) {
    AudioMixer m(kRate);
    // A clip of zero frames and a request with no clip set are both turned down at Submit, so no
    // voice starts later.
    auto empty = Constant(0.0f, 0);
    EXPECT_FALSE(m.Submit(Req(empty)));
    EXPECT_FALSE(m.Submit(PlayRequest{}));
    Render(m, 10);
    EXPECT_EQ(m.VoicesStarted(), 0u);
}

TEST(AudioMixer, AFullQueueRefusesMoreUntilTheAudioSideDrainsIt) {
    AudioMixer m(kRate, AudioMixer::kMaxVoiceLimit);
    auto clip = Constant(0.1f, 10);
    size_t accepted = 0;
    // Nothing renders during this loop, so the last five requests find the queue full.
    for (size_t i = 0; i < platform::PlayQueue::kCapacity + 5; ++i) accepted += m.Submit(Req(clip)) ? 1 : 0;
    EXPECT_EQ(accepted, platform::PlayQueue::kCapacity);
    // Rendering a single frame is enough to take requests off the queue and make room.
    Render(m, 1);
    EXPECT_TRUE(m.Submit(Req(clip)));
}

}  // namespace

// An output nobody listens to skips instead of mixing; voices must start,
// end, fade and be replaced on the same frames either way.
TEST(AudioMixer, SkippingMovesVoicesOnExactlyAsMixingDoes) {
    // The requests in the steps point at these clips, so both must live until the last step has
    // run.
    auto shortClip = Constant(0.5f, 137), longClip = Constant(0.25f, 5000);
    // A step submits its requests, then stops all voices if asked, then moves on by its number of
    // frames.
    struct Step {
        std::vector<PlayRequest> play;
        int frames;
        bool stopAll;
    };
    // Pitches such as 0.73 and 2.9 put the read position between samples, so Skip has to keep the
    // same fraction as Render. With three voices allowed, the two requests of the third step
    // already force replacements.
    const std::vector<Step> steps = {
        {{Req(shortClip, 1.0f, 1, 1.0f), Req(longClip, 0.5f, 2, 0.73f)}, 16, false},
        {{Req(shortClip, 0.2f, 3, 2.9f)}, 17, false},
        {{Req(longClip, 0.9f, 4, 1.31f), Req(longClip, 0.1f, 5, 0.25f)}, 1500, false},  // over a block
        {{Req(shortClip, 1.0f, 6, 1.0f), Req(shortClip, 0.8f, 7, 1.7f), Req(longClip, 0.3f, 8, 3.3f)}, 3, false},
        {{}, 120, false},  // the replaced voices fade out
        {{}, 5, true},
        {{Req(longClip, 0.6f, 9, 1.1f)}, 100, false},
        {{}, 5000, false},
    };
    AudioMixer mixed(kRate, 3), skipped(kRate, 3);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        for (const PlayRequest& r : steps[i].play) {
            mixed.Submit(r);
            skipped.Submit(r);
        }
        if (steps[i].stopAll) {
            mixed.StopAll();
            skipped.StopAll();
        }
        Render(mixed, steps[i].frames);
        skipped.Skip(steps[i].frames);
        EXPECT_EQ(skipped.PlayingSounds(), mixed.PlayingSounds());
        EXPECT_EQ(skipped.ActiveVoices(), mixed.ActiveVoices());
        EXPECT_EQ(skipped.VoicesReplaced(), mixed.VoicesReplaced());
        EXPECT_EQ(skipped.FramesRendered(), mixed.FramesRendered());
    }
    // Makes sure the script really caused replacements, or the comparison would not cover them.
    // The last voice needs 5000 / 1.1, about 4546 frames, so it is over by the end.
    EXPECT_GT(mixed.VoicesReplaced(), 0u);
    EXPECT_EQ(mixed.ActiveVoices(), 0);
}
