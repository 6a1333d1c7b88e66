/*
 * Exercises a block allocator that keeps freed memory in per-size lists, first through the static
 * KeptBlocks calls, then through BlockLists instances that a test owns, and last through Component
 * objects made with new. The static lists outlive a single test, so those tests compare counts
 * with a baseline or pick a size of their own and drain it first. The tests that own their lists
 * give the blocks back and then call FreeChunks. Take, Give and Kept agree on a list only when
 * they are passed sizes or classes that match.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Component.h"
#include "platform/core/KeptBlocks.h"
#include "platform/core/Prefetch.h"

using namespace platform;

TEST(KeptBlocks, AGivenBackBlockServesTheNextOfItsSizeOnlyAndLargeOnesAreNotKept) {
    void* a = KeptBlocks::Take(40);
    // The baseline is read after the first Take, because that Take may have refilled the list and
    // left several blocks waiting.
    const size_t kept = KeptBlocks::Kept(40);
    KeptBlocks::Give(a, 40);
    EXPECT_EQ(KeptBlocks::Kept(33), kept + 1) << "33 and 40 bytes share a size";
    void* other = KeptBlocks::Take(64);
    EXPECT_NE(other, a) << "another size does not take it";
    EXPECT_EQ(KeptBlocks::Take(33), a);
    EXPECT_EQ(KeptBlocks::Kept(40), kept);
    KeptBlocks::Give(a, 33);
    KeptBlocks::Give(other, 64);

    // One byte past kLargest is the first size without a list. Kept must still accept such a size
    // and answer 0 for it.
    void* big = KeptBlocks::Take(KeptBlocks::kLargest + 1);
    KeptBlocks::Give(big, KeptBlocks::kLargest + 1);
    EXPECT_EQ(KeptBlocks::Kept(KeptBlocks::kLargest + 1), 0u);
}

// Refills are provoked by emptying the list and taking once more. The drain loop asks Kept before
// each Take, so it stops at zero without causing a refill itself. The drained blocks stay in held
// until the end; giving them back earlier would fill the list and hide the next refill.
TEST(KeptBlocks, ASizeThatKeepsGrowingIsRefilledInGrowingChunksUpToALimit) {
    constexpr size_t kSize = 464;  // a size nothing else here uses
    std::vector<void*> held;
    auto drain = [&] {
        while (KeptBlocks::Kept(kSize) > 0) held.push_back(KeptBlocks::Take(kSize));
    };
    drain();
    std::vector<size_t> refills;
    for (int i = 0; i < 8; ++i) {
        held.push_back(KeptBlocks::Take(kSize));  // the list is empty: a refill
        // The block just taken came out of the refill too, hence the one added to what is left: 7
        // waiting means a refill of 8, which is 3712 bytes at 464 each.
        refills.push_back(KeptBlocks::Kept(kSize) + 1);
        drain();
    }
    EXPECT_EQ(refills.front(), 8u) << "the first refill makes a few kilobytes";
    for (size_t i = 1; i < refills.size(); ++i) EXPECT_GE(refills[i], refills[i - 1]);
    EXPECT_GE(refills[4], 8 * refills[0]) << "each refill about doubles the last";
    EXPECT_EQ(refills[7], refills[6]) << "up to a limit";
    // At 464 bytes the limit allows at most 141 blocks, since 141 * 464 is 65424 and one more
    // would pass 65536.
    EXPECT_LE(refills.back() * kSize, 64u * 1024u);
    for (void* b : held) KeptBlocks::Give(b, kSize);
}

TEST(KeptBlocks, ALargeSizeStartsWithFewBlocksAndGrowsAsASmallOneDoes) {
    constexpr size_t kSize = 3008;  // a size nothing else here uses
    std::vector<void*> held;
    std::vector<size_t> refills;
    // The list is drained at the top of each round, so the Take after it meets an empty list. With
    // 3008-byte blocks the last refill must hold at least 16 blocks (48128 bytes) and at most 21
    // (63168 bytes).
    for (int i = 0; i < 6; ++i) {
        while (KeptBlocks::Kept(kSize) > 0) held.push_back(KeptBlocks::Take(kSize));
        held.push_back(KeptBlocks::Take(kSize));
        refills.push_back(KeptBlocks::Kept(kSize) + 1);
    }
    EXPECT_EQ(refills.front(), 1u) << "a first refill of a few kilobytes holds one";
    EXPECT_GE(refills.back(), 16u) << "later ones double the bytes";
    EXPECT_LE(refills.back() * kSize, 64u * 1024u);
    for (void* b : held) KeptBlocks::Give(b, kSize);
}

namespace {
// Chunks on cache lines, as the kept blocks' large-page regions give them.
struct LineChunks {
    // Memory from the aligned form of operator new has to go back through the aligned delete with
    // the same alignment, so these two must change together.
    static void* Allocate(std::size_t bytes) { return ::operator new(bytes, std::align_val_t{kCacheLineBytes}); }
    static void Free(void* chunk, std::size_t) noexcept { ::operator delete(chunk, std::align_val_t{kCacheLineBytes}); }
};
}  // namespace

TEST(KeptBlocks, BlocksOfWholeCacheLinesStartOnALineWhenTheirChunkDoes) {
    BlockLists<16, 32, 1, LineChunks> lists;
    struct Case {
        size_t bytes;
        size_t alignment;
    };
    // 48 and 400 bytes are no whole lines: their blocks keep the step's alignment.
    for (const Case c : {Case{64, 64}, Case{128, 64}, Case{384, 64}, Case{48, 16}, Case{400, 16}}) {
        // Class 0 holds 16-byte blocks and each class adds 16, so 64 bytes is class 3 and 400
        // bytes is class 24.
        const size_t cls = c.bytes / 16 - 1;
        std::vector<void*> held;
        for (int i = 0; i < 200; ++i) {  // over more than one chunk of each size
            held.push_back(lists.Take(cls));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(held.back()) % c.alignment, 0u) << c.bytes << " bytes, block " << i;
        }
        for (void* b : held) lists.Give(b, cls);
    }
    lists.FreeChunks();
}

namespace {
struct SmallPart : Component {
    int value = 7;
};
// Twice kLargest, so the object is past the sizes that are kept.
struct LargePart : Component {
    char bytes[KeptBlocks::kLargest * 2] = {};
};
struct alignas(64) WidePart : Component {
    float lanes[16] = {};
};
}  // namespace

TEST(KeptBlocks, ObjectsOfEveryShapeAreMadeAndFreedThroughTheirBase) {
    std::unique_ptr<Component> small = std::make_unique<SmallPart>();
    // Only the address is remembered. It is compared later and not followed, as the object is gone
    // after the reset.
    const void* where = small.get();
    small.reset();  // through the base: the whole object's size goes back
    auto again = std::make_unique<SmallPart>();
    EXPECT_EQ(again->value, 7);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(static_cast<const void*>(again.get()), where) << "the next object of that size takes the freed memory";
#else
    (void)where;  // from the heap under the sanitizer, so that a use after free is still caught
#endif
    std::unique_ptr<Component> large = std::make_unique<LargePart>();
    std::unique_ptr<Component> wide = std::make_unique<WidePart>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.get()) % 64, 0u) << "an over-aligned object keeps its alignment";
}

// Blocks are given back out of order, sorted, and then drained to see the order in which the list
// hands them out. What SortKept returns is held to be above 0 after a scramble, 0 when nothing
// changed since, and no more than the number of blocks added to a list already in order.
TEST(KeptBlocks, SortingPutsEachSizesWaitingBlocksBackInAddressOrder) {
    BlockLists<16, 32, 1, LineChunks> lists;
    constexpr size_t kSmall = 2, kWide = 7;  // 48 and 128 bytes
    std::vector<void*> small, wide;
    for (int i = 0; i < 300; ++i) small.push_back(lists.Take(kSmall));  // over more than one chunk
    for (int i = 0; i < 40; ++i) wide.push_back(lists.Take(kWide));
    // Given back as a teardown might: every other one first, then the rest backwards.
    auto scramble = [&](const std::vector<void*>& blocks, size_t c) {
        // For six blocks the order of giving is 0, 2, 4, 5, 3, 1, which mixes a rising run with a
        // falling one.
        for (size_t i = 0; i < blocks.size(); i += 2) lists.Give(blocks[i], c);
        for (size_t i = blocks.size(); i-- > 0;)
            if (i % 2 == 1) lists.Give(blocks[i], c);
    };
    auto takeAll = [&](size_t c) {
        std::vector<void*> taken;
        while (lists.Kept(c) > 0) taken.push_back(lists.Take(c));
        return taken;
    };
    scramble(small, kSmall);
    scramble(wide, kWide);
    // These counts can exceed the 300 and 40 blocks given, since a refill also leaves blocks that
    // were not handed out yet.
    const size_t keptSmall = lists.Kept(kSmall), keptWide = lists.Kept(kWide);
    EXPECT_GT(lists.SortKept(), 0u);
    EXPECT_EQ(lists.Kept(kSmall), keptSmall);
    EXPECT_EQ(lists.Kept(kWide), keptWide);
    EXPECT_EQ(lists.KeptTotal(), keptSmall + keptWide);
    EXPECT_EQ(lists.SortKept(), 0u) << "lists in order are left as they are";
    for (const size_t c : {kSmall, kWide}) {
        std::vector<void*> taken = takeAll(c);
        // std::less gives a total order even for pointers into different chunks, which the
        // built-in comparison does not promise. The search below relies on taken being sorted by
        // the same order.
        EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end(), std::less<void*>())) << "size class " << c;
        std::vector<void*> given = c == kSmall ? small : wide;
        std::sort(given.begin(), given.end(), std::less<void*>());
        for (void* b : given) EXPECT_TRUE(std::binary_search(taken.begin(), taken.end(), b, std::less<void*>()));
        // The block given last is taken first, so giving the highest address first leaves the
        // lowest at the head.
        for (size_t i = taken.size(); i-- > 0;) lists.Give(taken[i], c);  // back in order
    }

    // Blocks given back onto a list in order: only they are sorted, and
    // merged among the rest, wherever they lay.
    std::vector<void*> some;
    for (int i = 0; i < 12; ++i) some.push_back(lists.Take(kSmall));
    std::vector<void*> more = takeAll(kSmall);
    for (size_t i = more.size(); i-- > 0;)
        if (i % 3 != 0) lists.Give(more[i], kSmall);
    // Every third block was held out above and joins the twelve taken first. The blocks in some
    // therefore belong both before and in between those still waiting, so a sort that only joined
    // two runs end to end would fail.
    for (size_t i = 0; i < more.size(); i += 3) some.push_back(more[i]);
    for (size_t i = 0; i < some.size(); i += 2) lists.Give(some[i], kSmall);
    for (size_t i = 1; i < some.size(); i += 2) lists.Give(some[i], kSmall);
    EXPECT_LE(lists.SortKept(), some.size()) << "the ordered rest is not sorted again";
    std::vector<void*> taken = takeAll(kSmall);
    // No block may be lost or doubled by the merge: the twelve and all of more come back.
    EXPECT_EQ(taken.size(), 12 + more.size());
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end(), std::less<void*>()));
    for (void* b : taken) lists.Give(b, kSmall);
    lists.FreeChunks();
}
