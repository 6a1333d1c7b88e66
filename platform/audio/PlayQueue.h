#pragma once
// Fixed-size ring of play requests from one producer (the frame) to one
// consumer (the audio thread). Lock-free: neither side ever waits on the
// other, so the frame is never held up by mixing and the audio thread never
// by the frame. A full ring refuses the request.

#include <array>
#include <atomic>
#include <cstddef>

#include "platform/audio/PlayRequest.h"

namespace platform {

class PlayQueue {
public:
    // Requests that may wait between two mixes [Limit: power of two].
    static constexpr size_t kCapacity = 256;

    // Frame side. False when the ring is full.
    bool Push(const PlayRequest& r) {
        const size_t head = head_.load(std::memory_order_relaxed);
        if (head - tail_.load(std::memory_order_acquire) >= kCapacity) return false;
        slots_[head & (kCapacity - 1)] = r;
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    // Audio side. False when empty.
    bool Pop(PlayRequest& out) {
        const size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail == head_.load(std::memory_order_acquire)) return false;
        out = slots_[tail & (kCapacity - 1)];
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    size_t Pending() const { return head_.load(std::memory_order_acquire) - tail_.load(std::memory_order_acquire); }

private:
    static_assert((kCapacity & (kCapacity - 1)) == 0);
    std::array<PlayRequest, kCapacity> slots_{};
    alignas(64) std::atomic<size_t> head_{0};
    alignas(64) std::atomic<size_t> tail_{0};
};

}  // namespace platform
