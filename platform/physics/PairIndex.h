#pragma once
// Open-addressing map from a touching pair's 64-bit key to the slot of its
// record, for the physics world's pair bookkeeping. Lookups, inserts and
// erases are O(1) on average; memory grows only when the number of pairs
// reaches a new high (load kept at most 1/2), so a world whose pairs come
// and go at a steady count allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PairIndex {
public:
    static constexpr int32_t kNone = -1;

    // Slot stored for key, or kNone.
    int32_t Find(uint64_t key) const {
        if (cells_.empty()) return kNone;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            const Cell& c = cells_[i];
            if (c.value == kNone) return kNone;
            if (c.key == key) return c.value;
        }
    }
    // Adds or replaces key's slot (value >= 0).
    void Insert(uint64_t key, int32_t value) {
        if ((count_ + 1) * 2 > cells_.size()) Grow();
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Cell& c = cells_[i];
            if (c.value == kNone) {
                c = {key, value};
                ++count_;
                return;
            }
            if (c.key == key) {
                c.value = value;
                return;
            }
        }
    }
    void Erase(uint64_t key) {
        if (cells_.empty()) return;
        size_t i = Home(key);
        while (cells_[i].value != kNone && cells_[i].key != key) i = (i + 1) & mask_;
        if (cells_[i].value == kNone) return;
        // Backward-shift deletion: no tombstones, probes stay short.
        for (size_t j = (i + 1) & mask_; cells_[j].value != kNone; j = (j + 1) & mask_) {
            const size_t home = Home(cells_[j].key);
            // Move j into the hole at i unless its home lies cyclically in (i, j].
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (!stays) {
                cells_[i] = cells_[j];
                i = j;
            }
        }
        cells_[i].value = kNone;
        --count_;
    }
    size_t Size() const { return count_; }
    void Clear() {
        for (Cell& c : cells_) c.value = kNone;
        count_ = 0;
    }

private:
    struct Cell {
        uint64_t key = 0;
        int32_t value = kNone;
    };
    size_t Home(uint64_t key) const {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<size_t>(key) & mask_;
    }
    void Grow() {
        std::vector<Cell> old;
        old.swap(cells_);
        cells_.assign(old.empty() ? 64 : old.size() * 2, Cell{});
        mask_ = cells_.size() - 1;
        count_ = 0;
        for (const Cell& c : old)
            if (c.value != kNone) Insert(c.key, c.value);
    }

    std::vector<Cell> cells_;
    size_t mask_ = 0;
    size_t count_ = 0;
};

}  // namespace platform
