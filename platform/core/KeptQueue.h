#pragma once
// A first-in first-out queue that keeps its room: a steady flow through it
// (things queued each frame and taken a little later) allocates nothing once
// it has held as many at once as it ever will, where a double-ended queue
// takes and frees a block every few dozen entries.

#include <cstddef>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class KeptQueue {
public:
    bool empty() const { return head_ == items_.size(); }
    size_t size() const { return items_.size() - head_; }
    size_t capacity() const { return items_.capacity(); }

    template <class... Args>
    T& emplace_back(Args&&... args) {
        // Full: taken entries at the front make room if they are at least
        // half, so that moving the rest costs no more than the takes did.
        if (items_.size() == items_.capacity() && head_ > 0 && head_ * 2 >= items_.size()) Compact();
        return items_.emplace_back(std::forward<Args>(args)...);
    }

    T& front() { return items_[head_]; }
    const T& front() const { return items_[head_]; }

    // What the entry holds is let go of at once.
    void pop_front() {
        items_[head_] = T();
        if (++head_ == items_.size()) clear();
    }

    void clear() {
        items_.clear();
        head_ = 0;
    }

private:
    void Compact() {
        size_t to = 0;
        for (size_t from = head_; from < items_.size(); ++from) items_[to++] = std::move(items_[from]);
        items_.resize(to);
        head_ = 0;
    }

    std::vector<T> items_;
    size_t head_ = 0;
};

}  // namespace platform
