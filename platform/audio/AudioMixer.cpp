/*
 * Turns queued play requests into voices and adds those voices up block by block, or just moves
 * them along. Render and Skip both begin with TakeRequests, then for each block ask FramesToPlay
 * how far a voice gets and pass the answer to MoveOn, so the two leave voices in the same state.
 * The voice slots have no lock: other threads influence them through the queue and the atomics,
 * which the audio thread reads at the start of a call.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundClip.h"

namespace platform {

AudioMixer::AudioMixer(int sampleRate, int voiceLimit)
    : sampleRate_(sampleRate), voiceLimit_(std::clamp(voiceLimit, 1, kMaxVoiceLimit)) {}

bool AudioMixer::Submit(const PlayRequest& request) {
    // A clip without frames must not become a voice: FindSlot divides by the length, and
    // FramesToPlay subtracts one from it, which would wrap.
    if (!request.clip || request.clip->FrameCount() == 0) return false;
    return queue_.Push(request);
}

void AudioMixer::SetMasterVolume(float volume) {
    master_.store(std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f, std::memory_order_relaxed);
}

void AudioMixer::SetVoiceLimit(int voices) {
    voiceLimit_.store(std::clamp(voices, 1, kMaxVoiceLimit), std::memory_order_relaxed);
}

// The first pass notes a free slot, the most faded voice and the number of voices not fading; the
// second, run at the limit, picks a victim. The victim keeps its slot to fade in while the new
// sound takes the free one.
int AudioMixer::FindSlot() {
    int free = -1, fading = -1;
    int playing = 0;
    for (int i = 0; i < kVoiceSlots; ++i) {
        const Voice& v = voices_[i];
        if (!v.playing) {
            if (free < 0) free = i;
        } else if (v.fadeLeft > 0) {
            // The fading voice furthest along gives way first when slots run out.
            if (fading < 0 || v.fadeLeft < voices_[fading].fadeLeft) fading = i;
        } else {
            ++playing;
        }
    }
    if (playing >= voiceLimit_.load(std::memory_order_relaxed)) {
        // Replace the voice closest to silence; it fades in its own slot.
        int victim = -1;
        float quietest = 0.0f;
        for (int i = 0; i < kVoiceSlots; ++i) {
            const Voice& v = voices_[i];
            if (!v.playing || v.fadeLeft > 0) continue;
            // A voice of gain 1.0 that is 90% through scores 0.1 and gives way before one of gain
            // 0.5 that has just begun, which scores 0.5.
            const float left = 1.0f - static_cast<float>(v.position / static_cast<double>(v.length));
            const float loudness = v.gain * left;
            if (victim < 0 || loudness < quietest || (loudness == quietest && v.serial < voices_[victim].serial)) {
                victim = i;
                quietest = loudness;
            }
        }
        if (victim >= 0) {
            voices_[victim].fadeLeft = kFadeFrames;
            replaced_.fetch_add(1, std::memory_order_relaxed);
            if (free < 0) {
                // No room to fade: cut it.
                voices_[victim].playing = false;
                return victim;
            }
        }
    }
    if (free >= 0) return free;
    // Below the limit at most 47 of the 64 slots hold unfaded voices, so with none free a fading
    // voice exists and is cut short.
    if (fading >= 0) return fading;
    return -1;
}

void AudioMixer::Start(const PlayRequest& r) {
    const int slot = FindSlot();
    if (slot < 0) return;
    Voice& v = voices_[slot];
    v.samples = r.clip->Samples().data();
    v.length = r.clip->FrameCount();
    v.position = 0.0;
    // Clips are converted to the mixer's rate at load; pitch is the only speed change.
    v.step = std::isfinite(r.pitch) ? std::clamp(r.pitch, 0.25f, 4.0f) : 1.0f;
    v.gain = std::isfinite(r.gain) ? std::clamp(r.gain, 0.0f, 4.0f) : 0.0f;
    v.fadeLeft = 0;
    v.serial = nextSerial_++;
    v.sound = r.sound;
    v.playing = true;
    started_.fetch_add(1, std::memory_order_relaxed);
}

int AudioMixer::FramesToPlay(const Voice& v, int frames, bool& ends) {
    // The position at the i-th frame of a block is worked out from where
    // the voice started the block (not added up frame by frame), so a
    // block mixed and a block skipped leave the voice at the same place.
    const double start = v.position, step = v.step;
    const double last = static_cast<double>(v.length - 1);
    int n = 0;
    if (start <= last) {
        // With 100 samples, start 0 and step 1.5, 99 / 1.5 + 1 gives 67 frames, the last at
        // position 99. The loops below correct the count where the division rounded the wrong way.
        const double fit = std::floor((last - start) / step) + 1.0;
        n = fit < static_cast<double>(frames) ? static_cast<int>(fit) : frames;
        while (n > 0 && start + static_cast<double>(n - 1) * step > last) --n;
        while (n < frames && start + static_cast<double>(n) * step <= last) ++n;
    }
    // A voice whose last frame fills the block exactly stays playing; the next block finds it past
    // the end, plays 0 frames and ends it.
    ends = n < frames;
    if (v.fadeLeft > 0 && v.fadeLeft <= n) {
        n = v.fadeLeft;
        ends = true;
    }
    return n;
}

void AudioMixer::MoveOn(Voice& v, int played, bool ends) {
    v.position += static_cast<double>(played) * static_cast<double>(v.step);
    // FramesToPlay capped the count at fadeLeft, so this reaches 0 at the lowest, and then ends is
    // set; otherwise a voice at 0 would play on at full gain.
    if (v.fadeLeft > 0) v.fadeLeft -= played;
    if (ends) v.playing = false;
}

void AudioMixer::MixBlock(float* mix, int frames) {
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        bool ends = false;
        const int n = FramesToPlay(v, frames, ends);
        const double start = v.position, step = v.step;
        const float* samples = v.samples;
        const size_t length = v.length;
        // Each frame's sample, read between the two clip frames around its position.
        auto mixWith = [&](auto gainAt) {
            for (int i = 0; i < n; ++i) {
                const double p = start + static_cast<double>(i) * step;
                const size_t k = static_cast<size_t>(p);
                const float frac = static_cast<float>(p - static_cast<double>(k));
                const float a = samples[k], b = k + 1 < length ? samples[k + 1] : 0.0f;
                mix[i] += (a + (b - a) * frac) * gainAt(i);
            }
        };
        if (v.fadeLeft > 0) {
            // The ramp continues across blocks because it counts from fadeLeft: at 240 the first
            // frame has full gain, and the last one, at 1, has 1/240 of it.
            const float perFrame = v.gain / static_cast<float>(kFadeFrames);
            const int fadeLeft = v.fadeLeft;
            mixWith([=](int i) { return perFrame * static_cast<float>(fadeLeft - i); });
        } else {
            const float g = v.gain;
            mixWith([=](int) { return g; });
        }
        MoveOn(v, n, ends);
    }
}

void AudioMixer::CountActive() {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.playing && v.fadeLeft == 0) ++n;
    active_.store(n, std::memory_order_relaxed);
}

void AudioMixer::TakeRequests() {
    PlayRequest r;
    // Compares for any difference, so several stops between two calls act as one. The queue is
    // emptied before the fade, and voices already fading keep their count rather than jump back to
    // full gain.
    if (const uint32_t stops = stops_.load(std::memory_order_acquire); stops != stopsSeen_) {
        stopsSeen_ = stops;
        while (queue_.Pop(r)) {
        }
        for (Voice& v : voices_)
            if (v.playing && v.fadeLeft == 0) v.fadeLeft = kFadeFrames;
    }
    while (queue_.Pop(r)) Start(r);
}

void AudioMixer::Skip(int frames) {
    TakeRequests();
    frames = std::max(0, frames);
    for (int done = 0; done < frames;) {
        // In the blocks Render would mix, so that a voice ends on the same frame.
        const int n = std::min(kBlockFrames, frames - done);
        for (Voice& v : voices_) {
            if (!v.playing) continue;
            bool ends = false;
            const int played = FramesToPlay(v, n, ends);
            MoveOn(v, played, ends);
        }
        done += n;
    }
    rendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_relaxed);
    CountActive();
}

void AudioMixer::Render(float* out, int frames, int channels) {
    TakeRequests();
    const float master = master_.load(std::memory_order_relaxed);
    channels = std::max(1, channels);
    for (int done = 0; done < frames;) {
        const int n = std::min(kBlockFrames, frames - done);
        std::fill_n(mix_.begin(), n, 0.0f);
        MixBlock(mix_.data(), n);
        for (int i = 0; i < n; ++i) {
            // Clipping comes after the master volume: two voices at 0.8 sum to 1.6, which a master
            // of 0.5 brings to 0.8 unclipped.
            const float s = std::clamp(mix_[static_cast<size_t>(i)] * master, -1.0f, 1.0f);
            float* frame = out + static_cast<size_t>(done + i) * static_cast<size_t>(channels);
            for (int c = 0; c < channels; ++c) frame[c] = s;
        }
        done += n;
    }
    rendered_.fetch_add(static_cast<uint64_t>(std::max(0, frames)), std::memory_order_relaxed);
    CountActive();
}

std::vector<int32_t> AudioMixer::PlayingSounds() const {
    std::vector<const Voice*> playing;
    for (const Voice& v : voices_)
        if (v.playing && v.fadeLeft == 0) playing.push_back(&v);
    // Slots are reused, so slot order says nothing about age; the serial does.
    std::sort(playing.begin(), playing.end(), [](const Voice* a, const Voice* b) { return a->serial < b->serial; });
    std::vector<int32_t> out;
    for (const Voice* v : playing) out.push_back(v->sound);
    return out;
}

}  // namespace platform
