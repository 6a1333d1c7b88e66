#pragma once
// Free lists of memory blocks by size class, the room behind KeptBlocks and
// RoutineFramePool: class c holds blocks of (c + 1) * Step bytes. A given
// back block waits on its class's list for the next taker; an empty list is
// refilled a chunk of blocks at a time, the first chunk of a class about
// kFirstChunkBytes (at least MinPerRefill blocks), each later one twice the
// bytes of the one before, up to kMostChunkBytes, so that a class whose most
// alive at once keeps growing allocates once for many blocks. A waiting
// block is poisoned past its link under AddressSanitizer, so that a use
// after it was given back is still reported. No lock: one owner thread.
//
// Chunks come from Source: Source::Allocate(bytes) (aligned to 16 or more),
// and Source::Free(chunk, bytes), which only FreeChunks needs.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <new>
#include <vector>

#include "platform/core/MemoryPoison.h"
#include "platform/core/Prefetch.h"

namespace platform {

// Chunks from the heap.
struct HeapChunks {
    static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
    static void Free(void* chunk, std::size_t) noexcept { ::operator delete(chunk); }
};

template <std::size_t Step, std::size_t Classes, std::size_t MinPerRefill, class Source = HeapChunks>
class BlockLists {
public:
    static constexpr std::size_t kFirstChunkBytes = 4096;
    static constexpr std::size_t kMostChunkBytes = 64 * 1024;

    BlockLists() = default;
    BlockLists(const BlockLists&) = delete;
    BlockLists& operator=(const BlockLists&) = delete;

    // A block of class c ((c + 1) * Step bytes, aligned to Step or 16; to a
    // cache line for whole lines, where the Source's chunks start on one).
    void* Take(std::size_t c) {
        if (!head_[c]) Refill(c);
        Link* l = head_[c];
        HUBRUSH_UNPOISON(l, BlockBytes(c));
        head_[c] = l->next;
        --count_[c];
        --kept_;
        return l;
    }
    void Give(void* block, std::size_t c) noexcept {
        auto* l = static_cast<Link*>(block);
        l->next = head_[c];
        head_[c] = l;
        ++count_[c];
        ++kept_;
        HUBRUSH_POISON(reinterpret_cast<char*>(l) + sizeof(Link), BlockBytes(c) - sizeof(Link));
    }
    // Blocks waiting in class c, and in all classes.
    std::size_t Kept(std::size_t c) const { return count_[c]; }
    std::size_t KeptTotal() const { return kept_; }
    // Puts each class's waiting blocks back in address order, as a fresh
    // refill hands them out: blocks taken one after another then lie side
    // by side again, however the ones before were given back. Only the
    // blocks before the list's ordered tail (those given back since it was
    // last in order) are sorted, then merged into that tail. Allocates
    // (room to sort in), so not for inside a frame. Returns how many blocks
    // were out of order.
    std::size_t SortKept() {
        const std::less<const Link*> below;
        std::vector<Link*> blocks;
        std::size_t sorted = 0;
        for (std::size_t c = 0; c < Classes; ++c) {
            Link* const head = head_[c];
            if (!head) continue;
            // The tail from the last break in order on ascends to the end.
            Link* tail = head;
            for (Link* l = head; l->next; l = l->next)
                if (below(l->next, l)) tail = l->next;
            if (tail == head) continue;
            blocks.clear();
            for (Link* l = head; l != tail; l = l->next) blocks.push_back(l);
            std::sort(blocks.begin(), blocks.end(), below);
            Link* merged = nullptr;
            Link** end = &merged;
            std::size_t i = 0;
            while (i < blocks.size() || tail) {
                Link* next;
                if (tail && (i == blocks.size() || below(tail, blocks[i]))) {
                    next = tail;
                    tail = tail->next;
                } else {
                    next = blocks[i++];
                }
                *end = next;
                end = &next->next;
            }
            *end = nullptr;
            head_[c] = merged;
            sorted += blocks.size();
        }
        return sorted;
    }
    // Frees every chunk made; no block of them may be in use any more.
    void FreeChunks() noexcept {
        while (Chunk* c = chunks_) {
            chunks_ = c->next;
            HUBRUSH_UNPOISON(c, c->bytes);
            Source::Free(c, c->bytes);
        }
        std::fill_n(head_, Classes, nullptr);
        std::fill_n(count_, Classes, std::size_t{0});
        kept_ = 0;
    }

private:
    struct Link {
        Link* next;
    };
    // A chunk starts with this header, padded to Step, or to a cache line
    // for blocks of whole lines (which then start on a line where the chunk
    // does); its blocks follow.
    struct Chunk {
        Chunk* next;
        std::size_t bytes;
    };
    static constexpr std::size_t kHeader = (sizeof(Chunk) + Step - 1) / Step * Step;
    static constexpr std::size_t HeaderBytes(std::size_t block) {
        return block % kCacheLineBytes == 0 ? WholeCacheLines(kHeader) : kHeader;
    }
    static constexpr std::size_t BlockBytes(std::size_t c) { return (c + 1) * Step; }

    void Refill(std::size_t c) {
        const std::size_t block = BlockBytes(c);
        std::size_t& bytes = nextChunkBytes_[c];
        if (bytes == 0) bytes = kFirstChunkBytes;
        const std::size_t n = std::max<std::size_t>(MinPerRefill, bytes / block);
        bytes = std::min(kMostChunkBytes, 2 * bytes);
        const std::size_t header = HeaderBytes(block);
        const std::size_t total = header + n * block;
        char* raw = static_cast<char*>(Source::Allocate(total));
        auto* chunk = reinterpret_cast<Chunk*>(raw);
        chunk->next = chunks_;
        chunk->bytes = total;
        chunks_ = chunk;
        // Given last to first, so that blocks are taken in address order.
        for (std::size_t i = n; i-- > 0;) Give(raw + header + i * block, c);
    }

    Link* head_[Classes] = {};
    std::size_t count_[Classes] = {};
    std::size_t nextChunkBytes_[Classes] = {};
    std::size_t kept_ = 0;
    // Every chunk made, so that all stay reachable and can be freed.
    Chunk* chunks_ = nullptr;
};

}  // namespace platform
