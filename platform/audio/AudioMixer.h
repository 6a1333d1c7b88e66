#pragma once
// Mixes many short sounds into one output stream. The frame submits play
// requests (lock-free, see PlayQueue); Render runs on the audio thread,
// starts the requests that arrived, adds every playing voice into the block
// and applies the master volume. Render never allocates or locks.
//
// Voice limit: with every voice busy, a new sound takes the place of the
// voice closest to silence (its gain times the part still to play; among
// equals, the oldest). The voice it replaces fades out over kFadeFrames
// instead of stopping with a click.

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/audio/PlayQueue.h"
#include "platform/audio/PlayRequest.h"

namespace platform {

class AudioMixer {
public:
    // Voices that may sound at once [Limit: 1..kMaxVoiceLimit].
    static constexpr int kMaxVoiceLimit = 48;
    // Slots, so voices being faded out do not count against the limit.
    static constexpr int kVoiceSlots = 64;
    // Frames mixed per pass (longer blocks are mixed in several passes).
    static constexpr int kBlockFrames = 1024;
    // Frames over which a replaced voice fades (5 ms at 48 kHz).
    static constexpr int kFadeFrames = 240;

    explicit AudioMixer(int sampleRate, int voiceLimit = 16);

    int SampleRate() const { return sampleRate_; }

    // ---- any thread -----------------------------------------------------
    // False when the queue is full (the request is dropped).
    bool Submit(const PlayRequest& request);
    // Linear gain applied to the sum [clamped to 0..1].
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_.load(std::memory_order_relaxed); }
    // Fades out every playing voice and drops the requests still waiting,
    // at the start of the next block.
    void StopAll() { stops_.fetch_add(1, std::memory_order_release); }
    // Clamped to 1..kMaxVoiceLimit; applies to voices started afterwards.
    void SetVoiceLimit(int voices);
    int VoiceLimit() const { return voiceLimit_.load(std::memory_order_relaxed); }

    uint64_t VoicesStarted() const { return started_.load(std::memory_order_relaxed); }
    uint64_t VoicesReplaced() const { return replaced_.load(std::memory_order_relaxed); }
    // Playing voices, not counting those fading out after being replaced.
    int ActiveVoices() const { return active_.load(std::memory_order_relaxed); }
    uint64_t FramesRendered() const { return rendered_.load(std::memory_order_relaxed); }

    // ---- audio thread -----------------------------------------------------
    // Writes frames interleaved frames of channels floats (the same mono mix
    // on every channel), in [-1, 1].
    void Render(float* out, int frames, int channels);
    // Moves every voice on by frames as Render would, without mixing them:
    // for an output nobody listens to. Voices start, end and are replaced
    // on the same frames as when mixed.
    void Skip(int frames);
    // Sound index of each playing voice (not fading), oldest first; tests.
    std::vector<int32_t> PlayingSounds() const;

private:
    struct Voice {
        const float* samples = nullptr;
        size_t length = 0;
        double position = 0.0;  // frames into the clip
        float step = 1.0f;      // frames of clip per output frame
        float gain = 0.0f;
        int fadeLeft = 0;       // > 0: replaced, fading out
        uint64_t serial = 0;    // start order
        int32_t sound = -1;
        bool playing = false;
    };

    void Start(const PlayRequest& r);
    int FindSlot();
    // Starts the queued requests (after a StopAll, drops them and fades
    // every voice).
    void TakeRequests();
    // Frames of the next block of frames that v plays; ends: it stops after them.
    static int FramesToPlay(const Voice& v, int frames, bool& ends);
    static void MoveOn(Voice& v, int played, bool ends);
    void MixBlock(float* mix, int frames);
    void CountActive();

    const int sampleRate_;
    PlayQueue queue_;
    std::atomic<float> master_{1.0f};
    std::atomic<int> voiceLimit_;
    std::atomic<uint64_t> started_{0};
    std::atomic<uint64_t> replaced_{0};
    std::atomic<uint64_t> rendered_{0};
    std::atomic<int> active_{0};
    std::atomic<uint32_t> stops_{0};
    // Audio thread only.
    std::array<Voice, kVoiceSlots> voices_{};
    std::array<float, kBlockFrames> mix_{};
    uint64_t nextSerial_ = 0;
    uint32_t stopsSeen_ = 0;
};

}  // namespace platform
